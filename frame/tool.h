// Which of the two tools is running: the few places where they differ ask this.
#pragma once

namespace frame {

enum class Tool { kDawdle, kReprise };

}  // namespace frame
