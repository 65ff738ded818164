/*
 * One shared slot holds the permission service in use, which Use fills with the desktop one when
 * given null, so Current can dereference it unchecked.
 */
#include "platform/Permissions.h"

#include <algorithm>

namespace platform {

namespace {
std::shared_ptr<Permissions>& Slot() {
    static std::shared_ptr<Permissions> service = std::make_shared<DesktopPermissions>();
    return service;
}
}  // namespace

Permissions& Permissions::Current() {
    return *Slot();
}

void Permissions::Use(std::shared_ptr<Permissions> service) {
    Slot() = service ? std::move(service) : std::make_shared<DesktopPermissions>();
}

bool RecordingPermissions::HasUserAuthorizedPermission(std::string_view permission) {
    return std::find(granted_.begin(), granted_.end(), permission) != granted_.end();
}

// The request is recorded before it is counted: with 2 refusals, the third request for the same
// permission grants it.
void RecordingPermissions::RequestUserPermission(std::string_view permission) {
    requests_.emplace_back(permission);
    const auto asked = std::count(requests_.begin(), requests_.end(), permission);
    if (asked > refusals_ && !HasUserAuthorizedPermission(permission)) granted_.emplace_back(permission);
}

}  // namespace platform
