#pragma once
// One ad-unit load request: string extras (network-specific flags such as
// "npa") and the devices that are to receive test adverts only.
#include <map>
#include <string>
#include <vector>

namespace engine {

class AdRequest {
 public:
  void AddExtra(const std::string& key, const std::string& value) { extras_[key] = value; }
  void AddTestDevice(const std::string& deviceId) { testDevices_.push_back(deviceId); }
  const std::map<std::string, std::string>& extras() const { return extras_; }
  const std::vector<std::string>& testDevices() const { return testDevices_; }

 private:
  std::map<std::string, std::string> extras_;
  std::vector<std::string> testDevices_;
};

}  // namespace engine
