#pragma once
// An ad-unit banner: a strip at a fixed position of the screen. It shows by
// itself once loaded; Hide and Show keep it, Destroy removes it for good.
#include <memory>
#include <string>

#include "engine/platform/ads/AdPosition.h"
#include "engine/platform/ads/AdSize.h"
#include "engine/platform/ads/AdUnitAd.h"

namespace engine {

class BannerView : public AdUnitAd {
 public:
  static std::shared_ptr<BannerView> Create(const std::string& adUnitId, AdSize size, AdPosition position);

  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  // Main thread.
  void Show() { hidden_ = false; }
  void Hide() { hidden_ = true; }
  void Destroy() { destroyed_ = true; }
  bool destroyed() const { return destroyed_; }
  // Loaded, not hidden and not destroyed: on the screen.
  bool IsVisible() const { return !hidden_ && !destroyed_ && IsLoaded(); }

 private:
  BannerView(const std::string& adUnitId, AdSize size, AdPosition position);

  const AdSize size_;
  const AdPosition position_;
  bool hidden_ = false;
  bool destroyed_ = false;
};

}  // namespace engine
