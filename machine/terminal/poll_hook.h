// What the terminal needs whenever the program polls its input or waits on the clock: the
// terminal started if it has not been, a signal that arrived raised as Interrupted, a
// resize taken in, and the screen shown; and whether keys must wait meanwhile.
#pragma once

namespace machine {

class PollHook {
 public:
  virtual ~PollHook() = default;
  // A poll: shows the screen only when the last showing is old enough.
  virtual void onPoll() = 0;
  // About to wait: shows the screen in any case, so the user sees what is awaited.
  virtual void beforeWait() = 0;
  // Whether keys must wait for the screen they are meant for, which cannot be seen now.
  virtual bool keysWait() const { return false; }
};

}  // namespace machine
