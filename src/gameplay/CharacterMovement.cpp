/*
 * Walks the character from spot to spot, moves it to the aimed spot on a throw while the teleport
 * ability lasts, and swaps its face pictures. Each enable resets the state, reads the movement
 * table and, unless the character only poses, starts motionRoutienes. That loop picks a
 * destination with ChooseTransition and plays the table's steps through PerformStep, with
 * ResetPosition ending each step; they share the stack of steps, inTransition and stepping. The
 * face runs apart from the motion: a counter of throws under way decides whether the mouth stays
 * open.
 */
#include "gameplay/CharacterMovement.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "core/Abilities.h"
#include "core/GameData.h"
#include "core/GameDataCheck.h"
#include "core/GameManager.h"
#include "core/Global.h"
#include "engine/gfx/Material.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/scene/Resources.h"
#include "engine/time/Time.h"
#include "gameplay/FacePictures.h"
#include "gameplay/ThrowMechanism.h"

namespace game {

using engine::Log;
using engine::Vec3;

namespace {
EventListener ThrowListener(CharacterMovement* self, std::function<void()> call) {
    return EventListener{self, 0, std::move(call)};
}

// The effect of `key`'s ability is in force, and the level has a character to apply it to.
bool InForceOnCharacter(const std::string& key) {
    const GameManager* manager = GameManager::instance.Get();
    return manager && manager->character && AbilityInForce(manager->activeAbility, key);
}

bool FreezeActive() {
    return InForceOnCharacter(Global::FreezMove);
}

bool TeleportActive() {
    return InForceOnCharacter(Global::BullsEye);
}

// A whole number as a player would type it: surrounding blanks and a sign allowed, nothing else.
std::optional<int> WholeNumber(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    int value = 0;
    // from_chars accepts a minus but no plus, so a leading plus is stepped over: "+3" gives 3.
    const char* begin = text.data() + (text.front() == '+' ? 1 : 0);
    auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kAngryTint{0.924f, 0.47f, 0.47f, 1};
}  // namespace

void CharacterMovement::Awake() {
    if (Face) faceMaterialRender = Face->GetComponent<engine::MeshRenderer>();
}

void CharacterMovement::OnEnable() {
    instance = this;
    starPosition = transform().position();
    // Spots are numbered from 1. ChooseTransition copies next into current, so the first walk
    // leaves from spot 4.
    current = next = 4;
    isMotionActive = true;
    animator = GetComponentInChildren<engine::Animator>();
    MouthOpenCounter = 0;

    ReadTransitionData();
    TransitionQuoue = {};
    inTransition = false;
    stepping = false;
    // Pictures captured since the last level show from this one on.
    openMouth.reset();
    naturel.reset();
    angryFace.reset();

    ShowNaturel();
    if (PoseOnly) {
        SetEnabled(false);
        return;
    }
    StartCoroutine(motionRoutienes());
    if (GameManager::instance)
        GameManager::StartListening(Global::EventThrowAtTarget,
                                    ThrowListener(this, [this] { OnTrowAtTargetEvent(); }));
    if (faceMaterialRender) faceMaterialRender->material()->SetColor("_Color", kWhite);
}

void CharacterMovement::OnDisable() {
    // The motion loop tests this at the end of a pass and finishes there.
    isMotionActive = false;
    // OnEnable records the position again, so without this the next level would start from
    // wherever the last step ended.
    transform().SetPosition(starPosition);
    TransitionQuoue = {};
    inTransition = false;
    GameManager::StopListening(Global::EventThrowAtTarget, ThrowListener(this, nullptr));
}

// On a failure the table stays empty; ValidPositionsWRTLevel then offers no position and the
// character does not walk.
void CharacterMovement::ReadTransitionData() {
    TransitionData.clear();
    auto text = Global::LoadAsset<engine::TextAsset>("Data/TransitionData");
    if (!text) {
        Log::Error("Data/TransitionData is missing: the character stays where it stands");
        return;
    }
    try {
        TransitionData = ParseMovementTable(text.text, "Data/TransitionData");
    } catch (const DocumentError& error) {
        Log::Error("{}: the character stays where it stands", error.what());
        TransitionData.clear();
    }
}

// --- motion --------------------------------------------------------------------------------------------

engine::Routine CharacterMovement::motionRoutienes() {
    co_await engine::WaitForSeconds{InterTransitionTime};
    for (;;) {
        if (FreezeActive() || TeleportActive()) {
            // Suspended while the ability lasts; the queued steps wait.
        } else {
            // The zero vector means that no place is stored. The first pass after the ability ends
            // returns the character and clears the store, so it happens once.
            if (positionBeforeTeleportAbility != Vec3(0.0f)) {
                transform().SetPosition(positionBeforeTeleportAbility);
                positionBeforeTeleportAbility = Vec3(0.0f);
            }
            if (!inTransition) {
                co_await engine::WaitForSeconds{InterTransitionTime};
                ChooseTransition();
            } else if (TransitionQuoue.top() == "NA") {
                TransitionQuoue = {};
                inTransition = false;
            } else {
                if (animator) animator->SetBool("MoveAlert", true);
                co_await engine::WaitForSeconds{0.67f};
                if (animator) animator->SetBool("MoveAlert", false);
                // The freeze may have begun during the alert; the step then stays on the stack for
                // a later pass.
                if (!FreezeActive()) {
                    PerformStep(TransitionQuoue.top(), transform().position());
                    // It waits only where a throw can reach it: a step that ends between the spots goes
                    // straight on into the next one, with no alert (it is already walking) and no pause.
                    while (inTransition && !IsSpot(targetPosition) && TransitionQuoue.top() != "NA") {
                        // ResetPosition clears stepping once it has put the character on
                        // targetPosition, the point from which the next step is measured.
                        co_await engine::WaitUntil{[this] { return !stepping; }};
                        PerformStep(TransitionQuoue.top(), targetPosition);
                    }
                }
            }
        }
        if (!isMotionActive) co_return;
        co_await engine::WaitForSeconds{InterTransitionTime};
    }
}

void CharacterMovement::ChooseTransition() {
    current = next;
    const std::vector<int> positions = ValidPositionsWRTLevel();
    if (positions.empty()) return;  // nowhere to go: the character keeps its place
    // The table is square (checked as it is read), so a spot inside it has a row and a column.
    if (current < 1 || current > static_cast<int>(TransitionData.size())) {
        Log::Error("Data/TransitionData has no row for spot {}: the character stays where it stands",
                   current);
        return;
    }
    // Draw until the position changes; a list that offers no other position is drawn from once.
    const bool canChange =
        std::any_of(positions.begin(), positions.end(), [this](int p) { return p != current; });
    do {
        next = positions[engine::Random::Range(0, static_cast<int>(positions.size()))];
    } while (canChange && next == current);

    // Rows are the spot left, columns the spot reached, both counted from 0: going from 4 to 2
    // reads row 3, column 1.
    const Transition& steps = TransitionData[current - 1][next - 1];
    if (steps.empty()) {
        Log::Error("Data/TransitionData has no steps from position {} to {}", current, next);
        // Keeps the stack from being empty while inTransition is true; the motion loop drops the
        // mark on its next pass.
        TransitionQuoue.push("NA");
    }
    // Pushed last to first, so that the first step ends up on top: FRONT, LEFT goes in as LEFT,
    // FRONT.
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) TransitionQuoue.push(*step);
    inTransition = true;
}

void CharacterMovement::PerformStep(const std::string& step, Vec3 from) {
    if (animator) {
        // For the second the step lasts, the animation itself carries the character; ResetPosition
        // then switches root motion off and sets the exact end point, so small errors do not add
        // up.
        animator->applyRootMotion = true;
        animator->SetTrigger(step);
    }
    TransitionQuoue.pop();
    targetPosition = from + StepOffset(step, TranslateDistance);
    targetPosition.y = from.y;
    stepping = true;
    StartCoroutine(ResetPosition(1.0f, targetPosition));
    Log::Debug("{} TO {} : {}", current, next, step);
    // The motion loop reads the top of the stack only while inTransition is true, so the flag has
    // to fall with the last step.
    if (TransitionQuoue.empty()) inTransition = false;
}

std::vector<int> CharacterMovement::ValidPositionsWRTLevel() const {
    std::vector<int> positions;
    if (!GameManager::instance) return positions;
    const int known = static_cast<int>(TransitionData.size());
    for (const std::string& entry : SplitField(GameManager::instance->currentLevelInfo.Movements)) {
        const auto position = WholeNumber(entry);
        // Entries that are no whole number, such as "NA", are passed over without a log line.
        if (!position) continue;
        // A position the movement document does not describe cannot be walked to or from.
        if (*position < 1 || *position > known ||
            static_cast<int>(TransitionData[*position - 1].size()) < known) {
            Log::Error("Level movement '{}' names no position of Data/TransitionData; skipped", entry);
            continue;
        }
        positions.push_back(*position);
    }
    return positions;
}

Vec3 CharacterMovement::GetDirection(const std::string& step) {
    if (step == "FRONT") return {0, 0, 1};
    if (step == "BACK") return {0, 0, -1};
    if (step == "LEFT") return {-1, 0, 0};
    if (step == "RIGHT") return {1, 0, 0};
    if (step == "FRONT_LEFT") return {-1, 0, 1};
    if (step == "FRONT_RIGHT") return {1, 0, 1};
    if (step == "BACK_LEFT") return {-1, 0, -1};
    if (step == "BACK_RIGHT") return {1, 0, -1};
    return Vec3(0.0f);
}

Vec3 CharacterMovement::StepOffset(const std::string& step, float translateDistance) {
    const Vec3 v = GetDirection(step);
    const float d = translateDistance;
    // With a distance of 1, FRONT gives z = -2.1 and LEFT gives x = 1.4; FRONT_LEFT gives both, so
    // a diagonal step is longer than either. The sign is turned: front leads towards negative z.
    return {v.x * d * -1.4f, 0.0f, (v.z * d * -1.4f) / 1.4f * 2.1f};
}

engine::Routine CharacterMovement::ResetPosition(float time, Vec3 target) {
    co_await engine::WaitForSeconds{time};
    if (animator) animator->applyRootMotion = false;
    transform().SetPosition(target);
    stepping = false;
}

// Height is ignored, and x and z may each be off by less than 0.05: for a head at x = 1.4, a point
// at 1.43 matches and one at 1.46 does not.
bool CharacterMovement::IsSpot(Vec3 point) const {
    bool any = false;
    for (const auto& head : PossibleHeadPositions) {
        if (!head) continue;
        any = true;
        const Vec3 at = head->position();
        if (std::abs(at.x - point.x) < 0.05f && std::abs(at.z - point.z) < 0.05f) return true;
    }
    // With no head positions set, each point counts as a spot, so the character pauses after each
    // step.
    return !any;
}

void CharacterMovement::OnTrowAtTargetEvent() {
    if (!TeleportActive()) return;
    // Only the first throw stores the place; a later one would otherwise overwrite it with a spot
    // the character was moved to.
    if (positionBeforeTeleportAbility == Vec3(0.0f)) positionBeforeTeleportAbility = transform().position();
    const int index = ThrowMechanism::targetIndex;
    if (index < 0 || index >= static_cast<int>(PossibleHeadPositions.size()) ||
        !PossibleHeadPositions[index]) {
        Log::Error("PossibleHeadPositions[ThrowMechanism.targetIndex]==null");
        return;
    }
    const Vec3 head = PossibleHeadPositions[index]->position();
    transform().SetPosition({head.x, transform().position().y, head.z});
}

// --- face ----------------------------------------------------------------------------------------------

void CharacterMovement::ShowFace(std::shared_ptr<engine::Texture2D>& cache, game::Face face,
                                 engine::Color color) {
    if (!cache) cache = LoadFacePicture(face);
    if (!faceMaterialRender) return;
    const auto& material = faceMaterialRender->material();
    material->mainTexture = cache;
    material->SetColor("_Color", color);
}

void CharacterMovement::ShowNaturel() {
    ShowFace(naturel, game::Face::Neutral, kWhite);
}

void CharacterMovement::ShowMouthOpen() {
    ShowFace(openMouth, game::Face::Open_Mouth, kWhite);
}

void CharacterMovement::ShowAngry() {
    ShowFace(angryFace, game::Face::Angry, kAngryTint);
    // Anger also uses up one throw: after half a second BackToMouthNaturel lowers the counter, and
    // the mouth opens again if others are still under way.
    StartCoroutine(BackToMouthNaturel(0.5f));
}

engine::Routine CharacterMovement::BackToMouthNaturel(float time) {
    if (time > 0)
        co_await engine::WaitForSeconds{time};
    else
        co_await engine::NextFrame{};
    if (faceMaterialRender) faceMaterialRender->material()->SetColor("_Color", kWhite);
    MouthOpenCounter -= 1;
    Log::Debug("BackToMouthNaturel...{}", MouthOpenCounter);
    // After two throws the counter is 2: the first one settled leaves 1 and the mouth open, the
    // second leaves 0 and the neutral face. Stopping at 0 keeps an extra call from cancelling out
    // a later throw.
    if (MouthOpenCounter <= 0) {
        MouthOpenCounter = 0;
        ShowNaturel();
    } else {
        ShowMouthOpen();
    }
}

void CharacterMovement::EatFood() {
    StartCoroutine(BackToMouthNaturel(0));
}

void CharacterMovement::AnimalEatFood() {
    StartCoroutine(BackToMouthNaturel(0));
}

// Each throw counted here needs one matching EatFood, AnimalEatFood or ShowAngry, or the counter
// stays above 0 until the next OnEnable.
void CharacterMovement::PlayerThrow() {
    ShowMouthOpen();
    MouthOpenCounter += 1;
}

}  // namespace game
