/*
 * Collect() rebuilds the quad list by calling the registered submitters, which write back into
 * this batch through Add or AddRect. Registrations last until removed by id; quads last until the
 * next clear.
 */
#include "engine/gfx/UiBatch.h"

namespace engine {

UiBatch& UiBatch::Get() {
    static UiBatch batch;
    return batch;
}

int UiBatch::AddSubmitter(Submitter submitter) {
    const int id = nextId_++;
    submitters_.push_back({id, std::move(submitter)});
    return id;
}

void UiBatch::RemoveSubmitter(int id) {
    std::erase_if(submitters_, [id](const Entry& e) { return e.id == id; });
}

void UiBatch::AddRect(Rect rect, Color color, std::shared_ptr<Texture> texture, Rect uv,
                      std::optional<Rect> clip) {
    UiQuad q;
    q.corners = {Vec2{rect.x, rect.y}, Vec2{rect.x, rect.yMax()}, Vec2{rect.xMax(), rect.yMax()},
                 Vec2{rect.xMax(), rect.y}};
    // Listed in the same corner order as the positions, so each uv pairs with its corner.
    q.uvs = {Vec2{uv.x, uv.y}, Vec2{uv.x, uv.yMax()}, Vec2{uv.xMax(), uv.yMax()}, Vec2{uv.xMax(), uv.y}};
    q.color = color;
    q.texture = std::move(texture);
    q.clip = clip;
    quads_.push_back(std::move(q));
}

void UiBatch::Collect() {
    quads_.clear();
    // Submitters may register or drop others: walk a snapshot.
    const auto snapshot = submitters_;
    // A submitter dropped during the walk is still called this time; one added waits for the next
    // Collect().
    for (const Entry& e : snapshot) e.submitter(*this);
}

}  // namespace engine
