/*
 * Gives the runtime no sound output and a URL launcher that records each address, logs it and
 * reports success.
 */
#include "platform/headless/headless_backend.h"

#include "platform/runtime.h"

namespace sb {

void HeadlessBackend::Attach(Runtime& runtime) {
    runtime.Sound().SetOutput(nullptr);
    Log& log = runtime.DebugLog();
    runtime.App().SetUrlLauncher([this, &log](const std::string& url) {
        openedUrls_.push_back(url);
        log.Write("open url: " + url);
        return true;
    });
}

}  // namespace sb
