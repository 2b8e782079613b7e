/*
 * Both accessors call Open first, so face and error come from the same attempt; a failed open is
 * remembered, not retried.
 */
#include "engine/ui/Font.h"

namespace engine {

void Font::Open() const {
  if (opened_ && openedData_ == ttf.data() && openedSize_ == ttf.size()) return;
  opened_ = true;
  openedData_ = ttf.data();
  openedSize_ = ttf.size();
  error_.clear();
  face_ = FontFace::Open(ttf, error_);
}

FontFace* Font::face() const {
  Open();
  return face_.get();
}

const std::string& Font::error() const {
  Open();
  return error_;
}

}  // namespace engine
