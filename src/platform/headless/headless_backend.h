#pragma once

#include <string>
#include <vector>

namespace sb {

class Runtime;

/// The back end for tests and scripted runs: no window, no sound device, and web addresses
/// are recorded instead of opened.
class HeadlessBackend {
  public:
    /// Wires `runtime` to this back end; the back end must outlive the runtime's use of it.
    void Attach(Runtime& runtime);
    /// Addresses the game asked to open, in order.
    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }

  private:
    std::vector<std::string> openedUrls_;
};

}  // namespace sb
