/*
 * Tilts a letter at random and handles its contacts by tag. The player's touch offers the letter's
 * text to WordManager, whose answer picks the effect and the sound. Whoever removes the letter,
 * the object is switched off first and the next one requested after that.
 */
#include "game/level/letter_settings.hpp"

#include "engine/engine.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/random.hpp"
#include "engine/render/world_text.hpp"
#include "engine/trace.hpp"
#include "game/core/game_tags.hpp"
#include "game/level/items_pool_manager.hpp"
#include "game/level/pickup_support.hpp"
#include "game/words/word_manager.hpp"

namespace {

// Walks the scene's objects instead of collecting them, so a pick-up under laudano allocates
// nothing.
void RecolourLetters(const WordManager& words) {
  // Inactive letters can be skipped, because the generator colours a letter again whenever it
  // places one.
  for (const auto& object : engine::Engine::Current().Objects()) {
    if (object->IsDestroyed() || !object->CompareTag(GameTags::Letter) || !object->ActiveInHierarchy()) continue;
    if (auto* text = object->GetComponentInChildren<engine::WorldText>()) {
      text->SetColor(words.GetLetterColor(text->Text()));
    }
  }
}

}  // namespace

void LetterSettings::Start() { SetRotation(); }

void LetterSettings::SetRotation() {
  static constexpr float kTilts[] = {-10.0f, 10.0f, 0.0f};
  // Range leaves out its upper bound, so the index is 0, 1 or 2.
  GetTransform().SetRotation(kTilts[engine::Random::Range(0, 3)]);
}

void LetterSettings::OnTriggerEnter(engine::Collider2D& other) {
  const engine::Object& touched = other.GetObject();

  if (touched.CompareTag(GameTags::Building)) {
    pickup_support::LiftTo(GetObject(), GetObject(), pickup_support::TopLetterSlot());
  }

  if (pickup_support::IsGameActive() && touched.CompareTag(GameTags::Player)) {
    WordManager* words = WordManager::Instance();
    // A missing word manager or text counts as not accepted, and CheckLetter is not called.
    const bool accepted = words != nullptr && textMesh != nullptr && words->CheckLetter(textMesh->Text());
    if (engine::Trace::Enabled()) {
      engine::Trace::Event("letter_taken",
                           {{"letter", textMesh != nullptr ? textMesh->Text() : std::string()}, {"accepted", accepted}});
    }
    if (accepted) {
      const ItemsPoolManager* pools = ItemsPoolManager::Instance();
      pickup_support::ShowEffect(pools != nullptr ? pools->pickupLetterPrefab : nullptr, GetTransform().Position());
      // IsComplete is asked after CheckLetter, so it already reflects this letter.
      pickup_support::PlayFx(words->IsComplete() && completeSound.clip != nullptr ? completeSound : itemSound);
    } else if (words != nullptr) {
      pickup_support::PlayFx(wrongSound);
    }
    // Runs before the letter is switched off, so the one just taken is recoloured too.
    if (words != nullptr && pickup_support::IsLaudanoActive()) RecolourLetters(*words);
    GetObject().SetActive(false);
    pickup_support::SpawnNextLetter();
  }

  if (touched.CompareTag(GameTags::Cleaner)) {
    GetObject().SetActive(false);
    pickup_support::SpawnNextLetter();
  }
}
