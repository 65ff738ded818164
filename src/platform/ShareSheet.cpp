/*
 * Keeps one process-wide sheet, which Current creates whenever the slot is empty; Use with null
 * therefore leaves the making to the next Current.
 */
#include "platform/ShareSheet.h"

namespace platform {

namespace {
std::shared_ptr<ShareSheet>& Installed() {
    static std::shared_ptr<ShareSheet> sheet;
    return sheet;
}
}  // namespace

ShareSheet& ShareSheet::Current() {
    auto& sheet = Installed();
    if (!sheet) sheet = MachineShareSheet();
    return *sheet;
}

void ShareSheet::Use(std::shared_ptr<ShareSheet> sheet) {
    Installed() = std::move(sheet);
}

std::string RecordingShare::Share(const Request& request) {
    requests_.push_back(request);
    // For a.png and b.png this says "Shared b.png".
    return request.files.empty() ? std::string() : "Shared " + request.files.back();
}

}  // namespace platform
