/*
 * Runs the dialogue as a loop of two steps. A coroutine waits, plays the next voice, sets the
 * line's text and marks the line as shown; moving on then clears that mark, takes the line away,
 * raises the index and starts the same coroutine again after 0.75 seconds. Screen taps go through
 * the mark, so they count only while a line is up. Moving on from the last line starts the fade
 * and asks for the story end instead.
 */
#include "game/story/dialogues_manager.hpp"

#include <string>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/find.hpp"
#include "engine/localization.hpp"
#include "engine/trace.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/analytics/analytics_manager.hpp"
#include "game/core/utils.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/scenes/game_scene_manager.hpp"

namespace {
// Without a stats manager the scene behaves as chapter 0, exclamation included.
int CurrentChapter() {
  PlayerStatsManager* stats = PlayerStatsManager::Instance();
  return stats != nullptr ? stats->CurrentChapter() : 0;
}
}  // namespace

void DialoguesManager::Start() {
  dialoguesAudioSource = GetComponent<engine::AudioSource>();
  indexOfDialogues = 0;
  if (dialogueText != nullptr) textAnimator = dialogueText->GetObject().GetComponent<engine::Animator>();
  if (CurrentChapter() == 0) StartCoroutine(ActiveGameObjectCoroutine(ombrelExclamation, 3));
  StartCoroutine(GramophoneStartTalkingCoroutine(firstLineSeconds));
  // Sent as the scene starts, not after the last line, so leaving halfway through the dialogue
  // does not lose the event.
  SendFinalLevelEvent();
  Utils::ShuffleList(gramophoneSounds);
  soundsQueue.assign(gramophoneSounds.begin(), gramophoneSounds.end());
}

engine::Coroutine DialoguesManager::GramophoneStartTalkingCoroutine(float timeToWait) {
  co_await engine::WaitForSeconds(timeToWait);
  // The voices rotate in their shuffled order; a voice still playing is not cut by the next.
  if (dialoguesAudioSource != nullptr && !dialoguesAudioSource->IsPlaying() && !soundsQueue.empty()) {
    // The clip goes to the back once it has started: A, B, C becomes B, C, A.
    engine::AudioClipPtr clip = soundsQueue.front();
    soundsQueue.pop_front();
    dialoguesAudioSource->SetClip(clip);
    dialoguesAudioSource->Play();
    soundsQueue.push_back(std::move(clip));
  }
  StartCoroutine(ActiveGameObjectCoroutine(buttonRaven, 0.75f));
  if (speakerStandBy != nullptr) speakerStandBy->SetActive(false);
  if (speakerTalking != nullptr) speakerTalking->SetActive(true);
  if (textAnimator != nullptr) textAnimator->SetBool("TextOut", false);
  if (dialogueText != nullptr) {
    // The key joins chapter and line: chapter 2 on its third line (index 2) reads "Dialogue2_02".
    dialogueText->SetText(engine::Localization::Get("Dialogue" + std::to_string(CurrentChapter()) + "_0" +
                                                    std::to_string(indexOfDialogues)));
    dialogueText->GetObject().SetActive(true);
  }
  lineShown_ = true;
  if (engine::Trace::Enabled()) engine::Trace::Event("dialogue", {{"chapter", CurrentChapter()}, {"line", indexOfDialogues}});
}

engine::Coroutine DialoguesManager::ActiveGameObjectCoroutine(engine::Object* target, float seconds) {
  co_await engine::WaitForSeconds(seconds);
  if (target != nullptr) target->SetActive(true);
}

void DialoguesManager::Advance() {
  if (lineShown_) ChangeToNextDialogue();
}

void DialoguesManager::ChangeToNextDialogue() {
  if (leaving_) return;
  lineShown_ = false;
  if (textAnimator != nullptr) textAnimator->SetBool("TextOut", true);
  if (buttonRaven != nullptr) buttonRaven->SetActive(false);
  // A voice still playing 0.75 seconds from now would leave the next line without its own.
  if (dialoguesAudioSource != nullptr && dialoguesAudioSource->IsPlaying()) dialoguesAudioSource->Stop();
  if (indexOfDialogues >= lastDialogue) {
    leaving_ = true;
    if (engine::Object* fade = engine::Find::ByName("WhiteFadeOut")) {
      if (auto* animator = fade->GetComponent<engine::Animator>()) animator->SetEnabled(true);
    }
    if (GameSceneManager* scenes = GameSceneManager::Instance()) scenes->LoadSceneAfterTime("StoryEnd", 1);
    return;
  }
  if (ombrelExclamation != nullptr) ombrelExclamation->SetActive(false);
  if (speakerStandBy != nullptr) speakerStandBy->SetActive(true);
  if (speakerTalking != nullptr) speakerTalking->SetActive(false);
  ++indexOfDialogues;
  StartCoroutine(GramophoneStartTalkingCoroutine(0.75f));
}

void DialoguesManager::SendFinalLevelEvent() {
  if (auto* analytics = engine::Find::ObjectOfType<AnalyticsManager>()) analytics->SendFinalLevelCustomEvent(CurrentChapter());
}
