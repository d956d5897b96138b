// The PC speaker driven by timer channel 2: a square wave at 1190000 / divisor Hz
// (the tools' own constant) sounds while the speaker is on.
#pragma once

#include <cstdint>

namespace machine {

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Loads channel 2's divisor; a speaker that is on changes pitch at once.
  virtual void setDivisor(std::uint16_t divisor) = 0;
  virtual void on() = 0;
  virtual void off() = 0;
};

}  // namespace machine
