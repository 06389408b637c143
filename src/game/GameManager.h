#pragma once
// GameManager: the one component per "GamePlay" scene that runs a race from set-up to the next
// level. It places the saved level's course and the four racers, shows the labels, runs the
// start sequence after the play press, starts and stops the racers, opens the result panels
// after the finish (standings, then the unlock counter or the bonus multiplier), and moves on:
// a reload for the next race or the hand-over to the cash hub.
//
// It also holds the scene references the other subsystems reach through `Instance`: the
// player's racer and its ten form bodies, their camera points, the form buttons and sounds.
// Every field is public so the scene assembly can set it; fields only the race flow itself
// writes are private with read accessors for tests and the report.
//
// Racers are driven through game::CourseController (the player's PlayerController and the
// rivals' AIController derive from it) and the distance meters through game::RaceMeter, so this
// file needs neither subsystem.
#include <string>
#include <vector>

#include "game/LevelCount.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace platform {
class Text;
class Image;
class AudioSource;
class BoxCollider;
}  // namespace platform

namespace ads {
class MediationHandler;
}

namespace game {

class CameraSmoothFollow;
class CourseController;

using ObjectRef = platform::Ref<platform::GameObject>;
using ObjectList = std::vector<ObjectRef>;
using TextRef = platform::Ref<platform::Text>;
using SoundRef = platform::Ref<platform::AudioSource>;

// The name of the game scene that every move to the next race reloads.
inline constexpr const char* kGamePlayScene = "GamePlay";
// The race bonus added to the saved cash at every finish.
inline constexpr float kRaceBonus = 600;

class GameManager : public platform::Component {
  private:
    // The live ad mediation component, found at creation; may be none.
    platform::Ref<ads::MediationHandler> MediationHandler;

  public:
    // The shared instance, set before the first frame.
    static platform::Ref<GameManager> Instance;

    bool SelectLevel = false;  // when set, LevelNo is saved as "CLevel" at creation
    int LevelNo = 0;           // level index forced by SelectLevel (0..19)

  private:
    int CurrentLevel = 0;  // kept from the scene; no operation uses it

  public:
    platform::Ref<CameraSmoothFollow> PlayerCamera;  // the chase camera
    ObjectRef PostProcessing;                        // kept from the scene; unused
    ObjectRef ShapeGP;                               // root of the race part
    ObjectRef CashGP;                                // root of the cash hub part
    ObjectList Levels;                               // one course per level index
    ObjectList MainPlayerPosition, Shape1Position, Shape2Position, Shape3Position;  // start marks
    ObjectRef MainPlayer;  // the player's racer object ("Players")

    // The player's ten form bodies, in child order 0..9.
    ObjectRef Character, Car, Helicopter, Boat, Bike, Drill, Roller, QuadBike, Glider, SnowM;
    // Camera points of the forms, and the point the camera watches while the runner falls.
    ObjectRef CharacterTrans, CarTrans, HelicopterTrans, BoatTrans, BikeTrans, DrillTrans, RollerTrans,
        QuadBikeTrans, GliderTrans, SnowTrans, FallTrans;

    ObjectRef Shape1, Shape2, Shape3;                                      // the rivals' racer objects
    platform::Ref<platform::BoxCollider> Shape1Box, Shape2Box, Shape3Box;  // unused

    ObjectRef TapPlay;                    // tap-to-play prompt, hidden on play
    ObjectRef AnimatesButtons;            // the card panel of the start sequence
    ObjectRef WorkingButtons;             // the in-race button panel
    ObjectRef Button1, Button2, Button3;  // the three cards
    ObjectRef NosButton;                  // the boost button

  private:
    std::string Info;

  public:
    // Form buttons, revealed by the start sequence.
    ObjectRef CarButton, Car1Button, CharacterButton, Character1Button, BikeButton, Bike1Button,
        HelicopterButton, BoatButton, DrillButton, QuadbikeButton, BulldozarButton, GliderButton,
        GliderButton1, SnowButton, Snow1Button;

  private:
    std::string Dialogs = "DialogPanels";

  public:
    ObjectRef MultiplierPanel, RankPanel, UnlockPanel, UpgradePanel;

  private:
    std::string UnlockCharacters = "UnlockImages";

  public:
    TextRef UnlockProgressText;               // unlock counter: a number followed by "%"
    ObjectRef NoThanks, GetButton, OkButton;  // buttons of the unlock panel
    // One picture per character to unlock; child 0 of each is the image whose fill shows the
    // progress. Levels 2k and 2k+1 fill picture k.
    std::vector<platform::Ref<platform::Image>> UnlockImage;
    std::vector<float> ProgressValue;  // counter target in percent, per level index 0..11
    std::vector<float> FillRate;       // picture fill target 0..1, per level index 0..11

  private:
    std::string AllText = "Texts";

  public:
    TextRef BonusText, TotalBonusText, UpgradeCashText, LevelText;
    SoundRef CardShuffle, FootStep, CarSound, SuccessSound, BaloonSound, DrillSound, BoatSound,
        HelicopterSound, WindSound, SnowMobileSound, BikeSound;
    ObjectRef SuccessParticle, WindParticle;  // finish effect, boost effect

  private:
    bool RaceBegan = false;  // set when the run starts, cleared at completion
    bool StartFill = false;  // the unlock counter runs while set

  public:
    // Set when the player leaves the cash hub with the run button; lasts for the app run.
    static bool RunClick;
    bool ClimbBegan = false;  // scene-set; read by the Car switch

  private:
    int LevelCount = 0;     // level index + 1, shown in LevelText
    int NosSpeed = 5;       // boost added to the player's speed per press
    float CurrentRate = 0;  // current fill of the unlock picture
    float StartValue = 0;   // current value of the unlock counter, in percent

  public:
    GameManager() = default;
    GameManager(const GameManager&) = default;

    // Lifecycle: creation, level set-up, the unlock counter.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Result panels and the flow between them (delayed calls by name).
    void ShowNoThanks();
    void UpdateTexts();
    // The player's racer reached the finish. Only the first call of a race counts: a second
    // entry into a finish volume (a body switched in at the line) neither adds the bonus again
    // nor schedules the panels again.
    void levelCompleted();
    void SoundsOff();
    void ShowRankPanel();
    void ShowUnlockPanel();
    void ShowMultiplierPanel();

    // The run and the start sequence.
    void StartRun();
    platform::Sequence StopAnimation();

    // Buttons.
    void OnPressPlay();
    void OnPressResart();
    void OnPressNext();
    void OnPressRun();
    void OnPressNos();
    void OnPressChangePlayer(std::string ButtonName);

    // Read access for the vehicle rules, tests and the run report.
    bool raceBegan() const { return RaceBegan; }
    bool startFill() const { return StartFill; }
    float startValue() const { return StartValue; }
    float currentRate() const { return CurrentRate; }
    int levelCount() const { return LevelCount; }
    int nosSpeed() const { return NosSpeed; }
    // True once levelCompleted has run in this scene life; the finish trigger checks it so
    // the rest of its finish sequence (event, effect, speed) also runs only once.
    bool levelFinished() const { return levelFinished_; }
    ads::MediationHandler* mediation() const;

    // The player's course controller (on MainPlayer), or none.
    CourseController* playerController() const;
    // Racer object by number: 0 the player's (MainPlayer), 1..3 the rivals (Shape1..Shape3);
    // none for any other number or an unset field.
    platform::GameObject* racer(int number) const;
    // The saved level index, read afresh at each use.
    static int savedLevel();

  private:
    // Shows or hides an object that may be none.
    static void show(const ObjectRef& o, bool on);
    void placeRacer(const ObjectRef& racer, const ObjectList& marks, int level);
    void setRacersRunning(bool on);
    void reloadGamePlay();

    friend class StartSequence;  // sets RaceBegan when the run starts
    friend class FormSwitch;

    bool levelFinished_ = false;
};

}  // namespace game
