#pragma once
// An ordered list of authored records, shared by reference: the catalogue,
// the managers and the screens hold the same records, so a record's
// identity (its address) finds its position, and position is what the
// store keys are built from.
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace game {

template <typename T>
class RecordList {
 public:
  using Record = std::shared_ptr<const T>;

  RecordList() = default;
  RecordList(std::initializer_list<Record> records) : records_(records) {}

  void Add(Record record) { records_.push_back(std::move(record)); }
  size_t size() const { return records_.size(); }
  int Count() const { return static_cast<int>(records_.size()); }
  bool empty() const { return records_.empty(); }
  // Null outside 0..Count()-1.
  const Record& At(int index) const {
    static const Record none;
    return index >= 0 && index < Count() ? records_[static_cast<size_t>(index)] : none;
  }
  const Record& operator[](int index) const { return At(index); }
  const Record& front() const { return At(0); }
  auto begin() const { return records_.begin(); }
  auto end() const { return records_.end(); }

  // Position of this very record (by identity), -1 when it is not listed.
  int IndexOf(const T* record) const {
    if (!record) return -1;
    for (size_t i = 0; i < records_.size(); ++i) {
      if (records_[i].get() == record) return static_cast<int>(i);
    }
    return -1;
  }

 private:
  std::vector<Record> records_;
};

}  // namespace game
