/*
 * Reacts to comic panels crossing this object's trigger, and leads out of the comic at its end. A
 * panel's tag and CollisionType decide whether its animator or sound player is switched; the
 * height noted on entry is compared with that on exit to tell whether the panel left lower than it
 * came. The remaining methods swap the stories panel with the main panel and choose the next
 * scene.
 */
#include "game/story/comics_manager.hpp"

#include <cmath>

#include "engine/anim/animator.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/scene_manager.hpp"
#include "engine/time.hpp"
#include "engine/trace.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/audio/sound_player.hpp"
#include "game/core/collision_type.hpp"
#include "game/core/game_tags.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/scenes/game_scene_manager.hpp"

namespace {

// Stops the panel's sound player and the sound it started.
void SilencePlayer(SoundPlayer& player) {
  player.SetEnabled(false);
  if (SoundManager* sound = SoundManager::Instance()) sound->StopFxSound(player.sound);
}

}  // namespace

void ComicsManager::Start() {
  if (panelStories != nullptr) panelStoriesAnimator = panelStories->GetComponent<engine::Animator>();
}

void ComicsManager::OnTriggerEnter(engine::Collider2D& other) {
  engine::Object& panel = other.GetObject();
  if (panel.CompareTag(GameTags::AnimOn)) {
    if (auto* animator = panel.GetComponent<engine::Animator>()) animator->SetEnabled(true);
  }
  if (!panel.CompareTag(GameTags::Sound)) return;
  // One set of fields serves all panels: OnTriggerExit compares with the last sound panel that
  // entered, whichever panel is leaving.
  enterCollisionPosition = panel.GetTransform().Position().y;
  // A distance from y = 0, so the side does not matter: centres at 3 and -3 both give 3.
  enterValueOfCenter = std::fabs(other.Bounds().Center().y);
  auto* type = panel.GetComponent<CollisionType>();
  auto* player = panel.GetComponent<SoundPlayer>();
  if (type == nullptr || player == nullptr) return;
  switch (type->typeOfCollision) {
    case TypeOfCollisionAction::EnableSound:
    case TypeOfCollisionAction::EnableDisableSound:
      // Entry works as a toggle: a panel whose player is already on is silenced, otherwise its
      // player is switched on.
      if (player->Enabled()) {
        SilencePlayer(*player);
      } else {
        player->SetEnabled(true);
      }
      break;
    case TypeOfCollisionAction::FirstSound:
      // This kind is switched on by leaving, not by entering, so entry can only silence it.
      if (player->Enabled()) SilencePlayer(*player);
      break;
  }
}

void ComicsManager::OnTriggerExit(engine::Collider2D& other) {
  engine::Object& panel = other.GetObject();
  if (!panel.CompareTag(GameTags::Sound)) return;
  exitCollisionPosition = panel.GetTransform().Position().y;
  exitValueOfCenter = std::fabs(other.Bounds().Center().y);
  auto* type = panel.GetComponent<CollisionType>();
  auto* player = panel.GetComponent<SoundPlayer>();
  if (type == nullptr || player == nullptr) return;
  switch (type->typeOfCollision) {
    case TypeOfCollisionAction::EnableDisableSound:
      // Silenced only if the panel leaves lower than it came and farther from y = 0. With the
      // collider centred on the panel, in at 2 and out at -6 stops the sound; in at -6 and out at
      // 2 leaves it on.
      if (player->Enabled() && enterCollisionPosition > exitCollisionPosition && enterValueOfCenter < exitValueOfCenter) {
        SilencePlayer(*player);
      }
      break;
    case TypeOfCollisionAction::FirstSound:
      if (enterCollisionPosition > exitCollisionPosition) player->SetEnabled(true);
      break;
    // Leaving changes nothing for this kind; its next entry toggles it.
    case TypeOfCollisionAction::EnableSound:
      break;
  }
}

void ComicsManager::ShowStoriesPanel() {
  StopAllCoroutines();  // a hide still under way would take the panel away again
  if (panelStories != nullptr) {
    // Still sliding away: shown afresh, so its animator starts over from the way in.
    if (panelStories->ActiveSelf()) panelStories->SetActive(false);
    panelStories->SetActive(true);
  }
  if (mainPanel != nullptr) mainPanel->SetActive(false);
}

void ComicsManager::HideStoriesPanel() {
  if (panelStoriesAnimator != nullptr) panelStoriesAnimator->SetTrigger("HidePanel");
  // The main panel is back at once, while the stories panel stays active for another half second
  // so that its way out can play.
  if (mainPanel != nullptr) mainPanel->SetActive(true);
  StartCoroutine(DisableGameObjectCoroutine(panelStories, 0.5f));
}

engine::Coroutine ComicsManager::DisableGameObjectCoroutine(engine::Object* target, float seconds) {
  co_await engine::WaitForSeconds(seconds);
  if (target != nullptr) target->SetActive(false);
}

void ComicsManager::LoadLevelOrGoBackToMenu() {
  // One tap leaves; a second before the scene changes would save and choose again.
  if (leaving_) return;
  PlayerStatsManager* stats = PlayerStatsManager::Instance();
  if (stats == nullptr) return;
  // Set only after the stats manager is found, so a call that returned above does not block a
  // later one.
  leaving_ = true;
  const int c = stats->CurrentChapter();
  std::string scene = "LevelsMenu";
  // A false flag means this comic has not been finished before: the first finish sets it, saves,
  // and goes on to "PlayChapter". Later finishes find it true and return to "LevelsMenu", as does
  // a chapter outside the list, which is never used as an index.
  if (c >= 0 && c < static_cast<int>(stats->comics.lockedComics.size()) &&
      !stats->comics.lockedComics[static_cast<size_t>(c)]) {
    stats->comics.lockedComics[static_cast<size_t>(c)] = true;
    stats->SaveComicsData();
    scene = "PlayChapter";
  }
  if (engine::Trace::Enabled()) engine::Trace::Event("comic_finished", {{"chapter", c}, {"next", scene}});
  if (GameSceneManager* scenes = GameSceneManager::Instance()) {
    scenes->LoadScene(scene);
  } else {
    // Without a manager in the scene, the same two steps as its LoadScene are taken here, so play
    // starts at the same speed either way.
    engine::Time::SetTimeScale(GameSceneManager::playTimeScale);
    engine::SceneManager::LoadScene(scene);
  }
}
