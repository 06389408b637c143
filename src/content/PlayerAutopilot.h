#pragma once
// Plays the game through its own buttons, as a player would: the play prompt, the revealed
// form buttons, the result panels' buttons and the hub's run button. It looks at the course
// ahead of the racer and presses the revealed form button that crosses it best (by the
// terrain matrix), switching each form in where the rules want it.
//
// It lives on a keep-alive object, so it follows the game across scene reloads, and it keeps a
// record of every race for the run report.
#include <optional>
#include <string>
#include <vector>

#include "content/CourseData.h"
#include "content/CourseLayout.h"
#include "game/FormTable.h"
#include "platform/core/Component.h"
#include "platform/math/Random.h"

namespace platform {
class Button;
}

namespace content {

// How the autopilot plays: perfect (every form switched in where it serves best) or as a
// casual player, who reacts late and now and then presses a wrong form button first.
enum class Skill { Perfect, Casual };

struct RivalRecord {
    std::string name;
    bool finished = false;
    double time = 0;     // game seconds from the start of the run to its finish line
    float distance = 0;  // how far along the course it got
    // Share of the course covered when the standings stopped the racers (1 if it finished).
    float progress = 0;
};

struct RaceRecord {
    int level = 0;
    bool finished = false;
    double playerTime = 0;  // game seconds from the start of the run to the finish
    int formSwitches = 0;
    int stalledSwitches = 0;  // of those, the ones made only after the racer had stalled
    int wrongPicks = 0;       // of those, a casual player's wrong form buttons
    int playerRank = 0;       // 1 + the rivals over the line before the player
    std::vector<RivalRecord> rivals;
    // The finish leaderboard as shown, first place first ("You" in the player's row), and the
    // player's place on it; empty and 0 until it is built.
    std::vector<std::string> board;
    int place = 0;
    float multiplier = 0;  // the multiplier zone claimed on the bonus panel, 0 if none
    std::string upgrade;   // the character upgraded before the race, if any
    // Names in finishing order, then the rest by distance; the player is "You".
    std::vector<std::string> leaderboard() const;
};

// The forms whose buttons are revealed now (what the player may press).
std::vector<game::Form> revealedForms(const game::GameManager& gm);

class PlayerAutopilot : public platform::Component {
  public:
    const CourseFile* courses = nullptr;  // the courses the scene was built from
    float reactionTime = 0.4f;            // a panel's button is pressed this long after it shows
    float upgradeLookTime = 1.5f;         // how long it looks at the upgrade panel's offer
    // The bonus needle is claimed a seeded time in this range after its panel shows.
    float claimAfterMin = 0.6f, claimAfterMax = 3.0f;
    Skill skill = Skill::Perfect;
    // The casual player's reactions come from a source of its own, seeded by the run.
    void seedCasual(uint64_t seed) { casualRandom_.setSeed(seed); }
    // A casual player presses the form button this long after the need for it shows, and
    // presses a wrong one (another offered form) this often, correcting it on its next look.
    static constexpr float kCasualReactMin = 0.4f, kCasualReactMax = 1.0f;
    static constexpr float kCasualWrongChance = 1.0f / 8;

    void Update() override;

    const std::vector<RaceRecord>& races() const { return races_; }
    // Called when a race of this scene life ends (the finish) or the scene goes.
    std::optional<RaceRecord> currentRace() const { return current_; }
    // The levels after which the game went through the cash hub, in order.
    const std::vector<int>& hubVisits() const { return hubVisits_; }
    // Which form this autopilot wants for the racer whose shown body is at z and height bodyY,
    // given the forms on offer.
    static std::optional<game::Form> wantedForm(const CourseLayout& layout, float z, game::Form current,
                                                const std::vector<game::Form>& offered, bool stalled,
                                                float bodyY = 0);
    // Half a body's length and a little: how far ahead and behind its origin a body reaches.
    static constexpr float kBodyReach = 1.0f;
    // A form that stops where its terrain ends is swapped when its front is this close to it.
    static constexpr float kEdgeSwitch = 0.5f;

  private:
    void answerConsent();
    void declineWithoutVideo(game::GameManager& gm);
    // Seconds after the claim's video panel closed without a reward before declining.
    static constexpr double kNoVideoAfter = 1.5;
    void drive(game::GameManager& gm);
    // Before the run: buys one upgrade on the upgrade panel when the cash covers its price.
    // True while it is busy with the panel.
    bool upgradeFirst(game::GameManager& gm);
    // After the finish: the standings as shown, the rivals' progress, the multiplier claimed.
    void watchStandings(game::GameManager& gm);
    void claimMultiplier(game::GameManager& gm);
    void watchRivals(game::GameManager& gm);
    bool pressWhenShown(const game::ObjectRef& object);
    void press(platform::Button& button);

    platform::Ref<game::GameManager> scene_;  // the GameManager of the scene life being played
    CourseLayout layout_;
    std::optional<RaceRecord> current_;
    std::vector<RaceRecord> races_;
    double runStart_ = 0;
    double lastSwitch_ = -1;
    double shownSince_ = -1;
    double progressAt_ = -1;  // when the racer last moved (along the course or up and down)
    float progressZ_ = 0, progressY_ = 0;
    std::vector<game::Form> banned_;  // forms that stalled on this stretch
    const PlacedSegment* bannedOn_ = nullptr;
    bool wasInHub_ = false;
    bool upgradeTried_ = false;   // this scene life's upgrade panel was looked at
    std::string upgradePressed_;  // the character on offer when the cash button was pressed
    bool progressTaken_ = false;  // the rivals' progress was read when the standings opened
    double claimAt_ = -1;         // when to press the needle's claim button
    double claimedAt_ = -1;       // when it was pressed (or its video panel last seen open)
    std::vector<int> hubVisits_;
    // A casual player's next press: the form it means, when it presses, and whether it slips.
    struct PendingPress {
        game::Form wanted;
        double at;
        bool wrong;
    };
    std::optional<PendingPress> pending_;
    platform::Random casualRandom_;
};

}  // namespace content
