/*
 * Assembles the garden's animals from a model, an animation controller, a call and the game
 * components that run them. RegisterAnimalTemplates stores callbacks that BuildAnimal or BuildBird
 * fill in when a template is made, while the other public functions build their animal at once
 * under a given parent. Walker is the shared core of the feeding animals and of those that only
 * walk between places: it adds the model, the animator and the navigation agent, and its callers
 * then adjust the agent or add the rest. The AnimalLook constants hold what differs between
 * species.
 */
#include "content/AnimalTemplates.h"

#include <memory>
#include <string>

#include "content/AnimalModels.h"
#include "content/PlayField.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/object/GameObject.h"
#include "engine/object/Template.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/sound/AudioClip.h"
#include "engine/sound/AudioSource.h"
#include "gameplay/AnimalMovement.h"
#include "gameplay/BirdIdentifier.h"
#include "gameplay/BirdSound.h"
#include "gameplay/LocomotionSimpleAgent.h"
#include "gameplay/MoveTo.h"

namespace content {

using engine::AnimationClip;
using engine::AnimatorController;
using engine::GameObject;
using engine::Vec3;

namespace {

struct AnimalLook {
    // Serves as the template's name after "Animals/", the sound's name after "Audio/" and the
    // start of a walker's object name, so a change here reaches all three.
    const char* name;
    Species species;
    Vec3 spawn;        // where it enters the field, relative to the animals' parent
    float walkCycle;   // seconds of one stride
    float jumpHeight;  // of the body, metres
    // Measured from the root, which stays on the ground while the jump lifts the body. A centre of
    // 1.45 with a height of 1.9 covers 0.5 to 2.4 metres.
    Vec3 catchCenter;  // the box that catches food while it jumps
    Vec3 catchSize;
    float approachSpeed;  // to the front spot
    float speed;          // after the first act
    float reach;          // from its middle to its mouth: it stops this far from food
};

// Lively enough to reach a throw: the box spans the air that the jumping animal and a snap of its jaws
// cover, up into the food's arc.
const AnimalLook kDog{.name = "Dog",
                      .species = Species::Dog,
                      .spawn = {3.4f, 0, 1.2f},
                      .walkCycle = 0.45f,
                      .jumpHeight = 0.9f,
                      .catchCenter = {0, 1.45f, 0},
                      .catchSize = {1.2f, 1.9f, 1.0f},
                      .approachSpeed = 1.4f,
                      .speed = 2.2f,
                      .reach = 0.6f};
// BuildCatWalker uses this look too, but only its name, species, stride, jump height and approach
// speed.
const AnimalLook kCat{.name = "Cat",
                      .species = Species::Cat,
                      .spawn = {-3.4f, 0, 1.8f},
                      .walkCycle = 0.4f,
                      .jumpHeight = 1.0f,
                      .catchCenter = {0, 1.45f, 0},
                      .catchSize = {1.1f, 1.9f, 1.0f},
                      .approachSpeed = 1.3f,
                      .speed = 2.4f,
                      .reach = 0.5f};
const AnimalLook kGoose{.name = "Goose",
                        .species = Species::Goose,
                        .spawn = {3.4f, 0, 3.6f},
                        .walkCycle = 0.5f,
                        .jumpHeight = 0.7f,
                        .catchCenter = {0, 1.45f, 0},
                        .catchSize = {1.2f, 1.9f, 1.0f},
                        .approachSpeed = 1.0f,
                        .speed = 1.6f,
                        .reach = 0.45f};

std::shared_ptr<AnimatorController> AnimalController(Species species, float walkCycle, float jumpHeight) {
    const engine::Rig rig = AnimalRig(species);
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("move").AddFloat("turning").AddFloat("moving").AddBool("eat").AddTrigger("jump");
    c->AddState("Idle", AnimationClip::Idle(rig));
    // Walking blends by state: strides paced by "moving" once it gets going, a shuffling turn on the spot
    // while it turns with little headway.
    c->AddState("Walk", AnimationClip::Walk(rig, walkCycle, 32.0f)).speedParameter = std::string("moving");
    c->AddState("Turn", AnimationClip::Turn(rig, 0.6f));
    c->AddState("Eat", AnimationClip::Eat(rig, 0.5f));
    c->AddState("Jump", AnimationClip::Jump(rig, 1.0f, jumpHeight));
    // Jump and Eat can start from any state, so a throw or a meal need not wait for the animal to
    // stop walking.
    c->AddAnyStateTransition("Jump").If("jump");
    c->AddAnyStateTransition("Eat").If("eat");
    // The jump is set off by a trigger and ends by itself when its clip has played; eating lasts
    // until "eat" is cleared.
    c->AddTransition("Jump", "Idle").ExitTime(1.0f);
    c->AddTransition("Eat", "Idle").IfNot("eat");
    // With "moving" at 0.5 both ways out of Idle hold, so the stricter one to Walk is listed
    // first. At 0.1 only the one to Turn holds.
    c->AddTransition("Idle", "Walk").If("move").Greater("moving", 0.2f);
    c->AddTransition("Idle", "Turn").If("move");
    c->AddTransition("Walk", "Idle").IfNot("move");
    // The same limit of 0.2 divides walking from turning in both directions, so change the two
    // together with the one out of Idle.
    c->AddTransition("Walk", "Turn").Less("moving", 0.2f);
    c->AddTransition("Turn", "Idle").IfNot("move");
    c->AddTransition("Turn", "Walk").Greater("moving", 0.2f);
    return c;
}

// Only prepares the sound source with its clip and volume; nothing is played here.
engine::AudioSource& Call(GameObject& root, const std::string& clip, float volume) {
    auto& audio = root.AddComponent<engine::AudioSource>();
    audio.SetClip(engine::AudioClip::LoadResource("Audio/" + clip));
    audio.SetVolume(volume);
    return audio;
}

engine::NavMeshAgent& Walker(GameObject& root, const AnimalLook& look) {
    // The model comes first, so the parts that the controller's clips name are already there.
    BuildAnimalModel(look.species, root.transform());
    root.AddComponent<engine::Animator>().SetController(
        AnimalController(look.species, look.walkCycle, look.jumpHeight));
    auto& agent = root.AddComponent<engine::NavMeshAgent>();
    agent.radius = 0.3f;
    // This is the speed for coming in. BuildAnimal hands the later speed to AnimalMovement, and
    // BuildMoveTo lowers this one.
    agent.speed = look.approachSpeed;
    agent.acceleration = 6.0f;
    agent.angularSpeed = 300.0f;
    agent.stoppingDistance = 0.05f;
    return agent;
}

void BuildAnimal(GameObject& root, const AnimalLook& look) {
    root.SetTag("Animals");
    root.transform().SetLocalPosition(look.spawn);
    // Turns the animal towards the middle of the field: the dog enters at x = 3.4 and faces -X,
    // the cat at -3.4 and faces +X.
    root.transform().SetLocalEulerAngles({0, look.spawn.x > 0 ? -90.0f : 90.0f, 0});
    Walker(root, look);
    Call(root, look.name, 0.8f);
    auto& catcher = root.AddComponent<engine::BoxCollider>();
    catcher.SetCenter(look.catchCenter);
    catcher.SetSize(look.catchSize);
    // Off from the start, so food is not caught while the animal merely stands or walks; it has to
    // be switched on for a jump.
    catcher.SetEnabled(false);
    auto& movement = root.AddComponent<game::AnimalMovement>();
    movement.StopingDistance = look.reach;  // its mouth over the food
    movement.speed = look.speed;
}

// There are no parameters: the exit times alone lead round from perching to pecking to fluttering
// and back, for as long as the animator is enabled.
std::shared_ptr<AnimatorController> BirdController() {
    const engine::Rig rig = AnimalRig(Species::Bird);
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Perch", AnimationClip::Idle(rig, 1.2f));
    c->AddState("Peck", AnimationClip::Eat(rig, 0.7f));
    c->AddState("Flutter", AnimationClip::Turn(rig, 0.5f));
    c->AddTransition("Perch", "Peck").ExitTime(2.0f);
    c->AddTransition("Peck", "Flutter").ExitTime(1.0f);
    c->AddTransition("Flutter", "Perch").ExitTime(1.0f);
    return c;
}

void BuildBird(GameObject& root, const std::string& call = "Bird") {
    BuildAnimalModel(Species::Bird, root.transform());
    auto& animator = root.AddComponent<engine::Animator>();
    animator.SetController(BirdController());
    // The bird holds still until something enables its animator.
    animator.SetEnabled(false);
    auto& body = root.AddComponent<engine::SphereCollider>();
    // The sphere spans -0.02 to 0.42 in height, which takes in the model: scaled by 1.6, the top
    // of the head is at 0.41.
    body.SetRadius(0.22f);
    body.SetCenter({0, 0.2f, 0});
    Call(root, call, 0.6f);
    root.AddComponent<game::BirdIdentifier>();
    root.AddComponent<game::birdSound>();
}

void BuildMoveTo(engine::Transform& parent, const AnimalLook& look, Vec3 start, engine::Transform& goal,
                 engine::Transform& second) {
    auto& root = GameObject::Create(std::string(look.name) + "Walker", &parent);
    root.transform().SetPosition(start);
    // A walker gets the look and the agent but no tag, call, catching box or AnimalMovement, so it
    // takes no part in the feeding.
    auto& agent = Walker(root, look);
    // A stroll at 70% of the approach speed: 0.7 for the goose and 0.91 for the cat.
    agent.speed = look.approachSpeed * 0.7f;
    // It counts as there within its radius; stopping there too keeps it from creeping on when the same
    // destination is given again.
    agent.stoppingDistance = agent.radius;
    auto& walker = root.AddComponent<game::MoveTo>();
    walker.goal = &goal;
    walker.DestinationPositions = {&second};
}

}  // namespace

void RegisterAnimalTemplates() {
    // The callback keeps only a pointer to the look. That is valid whenever the template is used,
    // because the looks are constants that live as long as the program.
    for (const AnimalLook* look : {&kDog, &kCat, &kGoose})
        engine::Template::Register(std::string("Animals/") + look->name,
                                   [look](GameObject& root) { BuildAnimal(root, *look); });
    engine::Template::Register("Animals/Bird", [](GameObject& root) {
        // It flies in: out of sight above the garden until the manager settles it.
        root.transform().SetLocalPosition({-2.0f, 9.0f, 8.0f});
        root.transform().SetLocalEulerAngles({0, 150.0f, 0});  // looking at the player, a little aside
        // With no call given, the bird uses the "Bird" sound; BuildPerchedBird passes its own.
        BuildBird(root);
    });
}

void BuildGooseWalker(engine::Transform& parent, Vec3 start, engine::Transform& goal,
                      engine::Transform& second) {
    // These wrappers let other code ask for a walker without knowing AnimalLook, which stays
    // private to this file.
    BuildMoveTo(parent, kGoose, start, goal, second);
}

void BuildCatWalker(engine::Transform& parent, Vec3 start, engine::Transform& goal,
                    engine::Transform& second) {
    BuildMoveTo(parent, kCat, start, goal, second);
}

void BuildWaddlingDuck(engine::Transform& parent, Vec3 at, float yawDegrees) {
    auto& duck = GameObject::Create("Duck", &parent);
    duck.transform().SetPosition(at);
    duck.transform().SetLocalEulerAngles({0, yawDegrees, 0});
    BuildAnimalModel(Species::Duck, duck.transform());
    const engine::Rig rig = AnimalRig(Species::Duck);
    // The duck does not use AnimalController: it knows just "x" and "y", and has no eating or
    // jumping. An "x" above 0.5 starts the walk, and "y" paces its strides.
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("x").AddFloat("y");
    c->AddState("Idle", AnimationClip::Idle(rig));
    c->AddState("Walk", AnimationClip::Walk(rig, 0.6f, 25.0f)).speedParameter = std::string("y");
    c->AddTransition("Idle", "Walk").Greater("x", 0.5f);
    duck.AddComponent<engine::Animator>().SetController(c);
    duck.AddComponent<game::LocomotionSimpleAgent>();
}

void BuildPerchedBird(engine::Transform& parent, Vec3 at, float yawDegrees, const std::string& call) {
    auto& bird = GameObject::Create("Bird", &parent);
    // BuildBird sets neither place nor heading, so both are given here.
    BuildBird(bird, call);
    bird.transform().SetPosition(at);
    bird.transform().SetLocalEulerAngles({0, yawDegrees, 0});
}

}  // namespace content
