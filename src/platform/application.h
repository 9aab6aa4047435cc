#pragma once

#include <functional>
#include <string>

namespace sb {

class Log;

/// Application services: quitting and opening web addresses.
class Application {
  public:
    /// Hands a checked address to the system; the default starts `xdg-open` (see OpenUrl).
    using UrlLauncher = std::function<bool(const std::string& url)>;

    explicit Application(const Log& log);

    /// Asks the frame loop to stop after the current frame.
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    /// Withdraws a quit request that the frame loop answers otherwise (a web page cannot close
    /// its tab, so the game goes on there).
    void CancelQuit() { quitRequested_ = false; }

    /// Opens `url` in the user's browser. Only http: and https: addresses without control
    /// characters are accepted; anything else is refused with a log line. Returns whether the
    /// launcher was started.
    bool OpenUrl(const std::string& url);
    /// Replaces the launcher (tests and the headless back end record instead of starting one).
    void SetUrlLauncher(UrlLauncher launcher) { launcher_ = std::move(launcher); }

    /// True for addresses OpenUrl would hand on.
    static bool IsWebAddress(const std::string& url);
    /// Starts `xdg-open URL` with an argument vector (posix_spawnp, no shell involved).
    static bool LaunchWithXdgOpen(const std::string& url);

  private:
    const Log& log_;
    UrlLauncher launcher_ = LaunchWithXdgOpen;
    bool quitRequested_ = false;
};

}  // namespace sb
