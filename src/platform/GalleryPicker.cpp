/*
 * Holds the one picker that callers share, made when first asked for, and a scripted picker that
 * takes its answers from a queue and delivers them through MainThread.
 */
#include "platform/GalleryPicker.h"

#include "platform/MainThread.h"
#include "platform/PictureFile.h"

namespace platform {

namespace {
std::shared_ptr<GalleryPicker>& Installed() {
    static std::shared_ptr<GalleryPicker> picker;
    return picker;
}
}  // namespace

std::shared_ptr<engine::Texture2D> GalleryPicker::LoadImageAtPath(const std::string& path, int maxSize,
                                                                  std::string& error) {
    return LoadPicture(path, maxSize, error);
}

GalleryPicker& GalleryPicker::Current() {
    auto& picker = Installed();
    // An empty slot, at first use or after Use(null), is filled here, so the machine's picker is
    // made only when needed.
    if (!picker) picker = MachineGallery();
    return *picker;
}

void GalleryPicker::Use(std::shared_ptr<GalleryPicker> picker) {
    Installed() = std::move(picker);
}

GalleryPicker::Permission ScriptedGallery::PickImage(const std::string& title, const std::string& mimeFilter,
                                                     Answer answer) {
    requests_.push_back({title, mimeFilter});
    std::string path;
    if (!answers_.empty()) {
        path = std::move(answers_.front());
        answers_.pop_front();
    }
    // The posted task owns the callback and the path, so both outlast this call.
    MainThread::Post([answer = std::move(answer), path = std::move(path)] { answer(path); });
    return Permission::Granted;
}

}  // namespace platform
