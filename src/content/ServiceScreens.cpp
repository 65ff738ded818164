// The screens of the desktop's own services, in the game's look: the leaderboard's board and the house ads
// that stand in for interstitials and rewarded videos.
#include <fmt/format.h>

#include <string>

#include "content/Content.h"
#include "content/UiKit.h"
#include "engine/gui/Canvas.h"
#include "platform/DesktopAdvertising.h"
#include "platform/DesktopLeaderboard.h"
#include "platform/HouseAdCard.h"
#include "platform/LeaderboardScreen.h"

namespace content {

using engine::GameObject;
using engine::Vec2;

namespace {
// Over every panel of the game: the service's screens are not panels of its own.
constexpr int kServiceLayer = 5;

// Builds the widgets of the board and hands pointers to them to the LeaderboardScreen component;
// texts that depend on scores start empty. The blocks are placed from the top by fixed offsets and
// follow each other closely: the list spans 270 to 1170, the own best 1200 to 1300, the history
// 1320 to 1740, and the last note starts at 1750. Making one block taller means moving those under
// it.
void BuildLeaderboard(GameObject& root) {
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.SetSortingOrder(kServiceLayer);
    canvas.SetKeepReferenceAspect(true);  // the portrait stage of every screen
    Backdrop(root);
    auto& board = root.AddComponent<platform::LeaderboardScreen>();
    auto& screen = root.transform();
    ScreenHeader(root, "Scores", Call(board, &platform::LeaderboardScreen::Close));

    auto& list =
        SlicedPicture("List", screen, {{0.5f, 1}, {0, -270}, {980, 900}, {0.5f, 1}}, "Sprites/Menu/Card");
    if (!list.sprite()) list.SetColor(ui_colors::kCream);
    for (int i = 0; i < platform::DesktopLeaderboard::kListed; ++i) {
        // Row i starts 50 + 100 * i under the card's top and is 96 high, which leaves 4 units
        // between rows. The eighth ends at 846 of the card's 900; a ninth would end at 946, past
        // its edge.
        auto& line = Element("Row" + std::to_string(i + 1), list.transform(),
                             {{0.5f, 1}, {0, -50.0f - i * 100.0f}, {860, 96}, {0.5f, 1}});
        // Made before the labels of its row, so that the half-transparent gold lies behind the
        // text.
        auto& mark = Element("Mine", line.transform(), {});
        Fill(mark);
        mark.AddComponent<engine::Image>().SetColor({1.0f, 0.84f, 0.25f, 0.55f});
        mark.GetComponent<engine::Image>()->SetRaycastTarget(false);
        platform::LeaderboardScreen::Row row;
        row.line = &line;
        row.highlight = &mark;
        row.rank = &Label("Rank", line.transform(), {{0, 0.5f}, {10, 0}, {110, 90}, {0, 0.5f}}, "", 56,
                          ui_colors::kScorePink);
        row.name = &Label("Name", line.transform(), {{0, 0.5f}, {140, 0}, {470, 90}, {0, 0.5f}}, "", 52,
                          ui_colors::kInk, engine::TextAnchor::MiddleLeft);
        row.score = &Label("Score", line.transform(), {{1, 0.5f}, {-20, 0}, {260, 90}, {1, 0.5f}}, "", 56,
                           ui_colors::kInk, engine::TextAnchor::MiddleRight);
        // Pushed from the top down, so rows[0] is the uppermost line and carries the object name
        // Row1.
        board.rows.push_back(row);
    }
    board.emptyNote = &Paragraph("Nobody", list.transform(), {{0.5f, 0.5f}, {0, 0}, {760, 300}},
                                 "No scores yet. Finish a level to be the first!", 54);

    board.ownBest = &ShadowLabel("YourBest", screen, {{0.5f, 1}, {0, -1200}, {1000, 100}, {0.5f, 1}}, "", 60);

    // The last reports: the running total as bars (oldest left) and the newest few as lines beside them.
    auto& history =
        SlicedPicture("History", screen, {{0.5f, 1}, {0, -1320}, {980, 420}, {0.5f, 1}}, "Sprites/Menu/Card");
    if (!history.sprite()) history.SetColor(ui_colors::kCream);
    board.chartCaption = &Label("ChartCaption", history.transform(), {{0, 1}, {60, -30}, {480, 60}, {0, 1}},
                                "Your total", 40, ui_colors::kInk, engine::TextAnchor::MiddleLeft);
    // Bars stand 60 above the card's bottom, so one of this height reaches 310. The caption's
    // lower edge is at 420 - 30 - 60 = 330, which leaves 20 units between them.
    board.chartHeight = 250;
    for (int i = 0; i < platform::DesktopLeaderboard::kHistory; ++i) {
        // The pivot is the bar's lower left corner: a change of its height moves only the top, and
        // the feet stay on one line. Bars are 28 wide at a step of 40, so 12 units stay free
        // between them; the 10 is just a starting height.
        auto& bar = Element("Bar" + std::to_string(i + 1), history.transform(),
                            {{0, 0}, {64.0f + i * 40.0f, 60}, {28, 10}, {0, 0}});
        auto& fill = bar.AddComponent<engine::Image>();
        fill.SetColor(ui_colors::kScorePink);
        fill.SetRaycastTarget(false);
        board.chartBars.emplace_back(engine::RectTransform::Of(bar));
    }
    board.historyCaption = &Label("LastCaption", history.transform(), {{1, 1}, {-60, -30}, {380, 60}, {1, 1}},
                                  "Last reports", 40, ui_colors::kInk, engine::TextAnchor::MiddleRight);
    board.whereNote = &ShadowLabel("Where", screen, {{0.5f, 1}, {0, -1750}, {1000, 80}, {0.5f, 1}}, "", 44);
    // Five lines at a step of 58 fill the card's right side: the first starts at 100, under the
    // caption that ends at 90, and the last ends at 100 + 4 * 58 + 56 = 388 of 420.
    for (int i = 0; i < 5; ++i)
        board.historyLines.emplace_back(&Label("Last" + std::to_string(i + 1), history.transform(),
                                               {{1, 1}, {-60, -100.0f - i * 58.0f}, {400, 56}, {1, 1}}, "",
                                               38, ui_colors::kInk, engine::TextAnchor::MiddleRight));
}
// The game's own ads: what the next levels hold, an ability, the photo booth. One shows per card, in turn.
struct HouseAd {
    // Used only as the name of the face's object; players read the title and the text.
    const char* name;
    const char* title;
    const char* picture;
    const char* text;
};
// The order here is the order of HouseAdCard's faces. Both ad screens are built from this table,
// so an entry added here appears in both.
constexpr HouseAd kHouseAds[] = {
    {"Levels", "More Levels!", "Sprites/Menu/MascotHappy",
     "Fresh food and trickier moves wait further on. Can you keep the Grumpel Mate happy all the way?"},
    {"Freeze", "Freeze!", "Sprites/Abilities/FreezMove",
     "Stop the Grumpel Mate in its tracks and feed it without a miss. Unlock it by playing on."},
    {"Booth", "Photo Booth", "Sprites/Menu/IconCamera",
     "Put a friend's face on the Grumpel Mate and watch it pull faces at every throw!"},
};

// The part both ad screens share. It builds a face for every house ad at once and leaves them all
// inactive, so nothing but the backdrop, the tag and the close button shows until a face is
// activated. `top` is the distance from the screen's top to the card; the caller sets the timing
// on the returned component.
platform::HouseAdCard& AdCard(GameObject& root, float top) {
    auto& canvas = root.AddComponent<engine::Canvas>();
    // One above the leaderboard's layer, so an ad covers that screen too.
    canvas.SetSortingOrder(kServiceLayer + 1);
    canvas.SetKeepReferenceAspect(true);  // the portrait stage of every screen
    Backdrop(root);
    auto& card = root.AddComponent<platform::HouseAdCard>();
    auto& screen = root.transform();
    auto& tag = Label("AdTag", screen, {{0, 1}, {40, -40}, {160, 80}, {0, 1}}, "Ad", 48, ui_colors::kCream);
    tag.SetOutline(ui_colors::kInk, 3);
    for (const HouseAd& ad : kHouseAds) {
        // A full-screen parent for each ad: switching this one object shows or hides its card,
        // ribbon, picture and text together.
        auto& face = Element(ad.name, screen, {});
        Fill(face);
        auto& body = SlicedPicture("Card", face.transform(), {{0.5f, 1}, {0, -top}, {940, 1300}, {0.5f, 1}},
                                   "Sprites/Menu/Card");
        if (!body.sprite()) body.SetColor(ui_colors::kCream);
        auto& ribbon =
            Picture("Ribbon", body.transform(), {{0.5f, 1}, {0, 40}, {760, 190}}, "Sprites/Menu/Ribbon");
        ribbon.SetRaycastTarget(false);
        ShadowLabel("Title", ribbon.transform(), {{0.5f, 0.5f}, {0, 14}, {600, 120}}, ad.title, 80);
        // The picture spans 190 to 750 under the card's top and the text 800 to 1220, within the
        // card's 1300.
        Picture("Picture", body.transform(), {{0.5f, 1}, {0, -190}, {560, 560}, {0.5f, 1}}, ad.picture)
            .SetRaycastTarget(false);
        Paragraph("Text", body.transform(), {{0.5f, 1}, {0, -800}, {800, 420}, {0.5f, 1}}, ad.text, 58);
        face.SetActive(false);
        card.faces.emplace_back(&face);
    }
    // The click handler keeps its own Ref and tests it first, so a click does nothing once the Ref
    // is empty.
    auto self = engine::Ref<platform::HouseAdCard>(&card);
    // A child of the screen, not of a face, and made after them: one button serves every ad and
    // lies over whichever shows.
    auto& close = PictureButton("CloseAd", screen, {{1, 1}, {-30, -30}, {150, 150}, {1, 1}},
                                "Sprites/Menu/Close", [self] {
                                    if (self) self->Close();
                                });
    card.closeButton = &close.gameObject();
    return card;
}

void BuildInterstitial(GameObject& root) {
    AdCard(root, 260).closeDelay = 3;
}

// The card sits 60 units higher than the interstitial's, ending at 1500 under the top, which
// leaves more room for the two lines at the bottom. These are added after the faces and belong to
// none, so they stay the same for every ad.
void BuildRewardedVideo(GameObject& root) {
    auto& card = AdCard(root, 200);
    card.videoLength = 5;
    auto& screen = root.transform();
    card.countdown =
        &ShadowLabel("Countdown", screen, {{0.5f, 0}, {0, 250}, {820, 150}}, "", 110, ui_colors::kScoreGold);
    // The amount comes from the advertising service's constant, so the promise follows it: with a
    // reward of 50 it would read "+50 coins when you close".
    ShadowLabel("RewardNote", screen, {{0.5f, 0}, {0, 120}, {820, 90}},
                fmt::format("+{} coins when you close", platform::DesktopAdvertising::kReward), 58);
}
}  // namespace

// The template names are the platform classes' own constants, so a name changed there needs no
// change here.
void RegisterServiceScreens() {
    RegisterUiTemplate(platform::DesktopLeaderboard::kScreenTemplate, BuildLeaderboard);
    RegisterUiTemplate(platform::DesktopAdvertising::kInterstitialTemplate, BuildInterstitial);
    RegisterUiTemplate(platform::DesktopAdvertising::kRewardedTemplate, BuildRewardedVideo);
}

}  // namespace content
