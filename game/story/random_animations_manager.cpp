#include "game/story/random_animations_manager.hpp"

#include "engine/object.hpp"
#include "engine/random.hpp"
#include "game/core/game_manager.hpp"

void RandomAnimationsManager::Start() {
  // Shown only by this manager: a scene may leave them on so they wake with it.
  for (engine::Object* item : animationItems) {
    if (item != nullptr) item->SetActive(false);
  }
  Invoke([this] { StarToShowAnimationItem(); }, engine::Random::Range(0.0f, 2.0f));
}

void RandomAnimationsManager::StarToShowAnimationItem() {
  StartCoroutine(ShowAnimationItemCoroutine(engine::Random::Range(2.0f, 4.0f)));
}

// Each pass draws the next pause; the loop lasts as long as the component.
engine::Coroutine RandomAnimationsManager::ShowAnimationItemCoroutine(float timeToAppear) {
  for (;;) {
    GameManager* manager = GameManager::Instance();
    if (manager != nullptr && manager->IsGameActive() && !animationItems.empty()) {
      const int index = engine::Random::Range(0, static_cast<int>(animationItems.size()));
      if (engine::Object* item = animationItems[static_cast<std::size_t>(index)]) item->SetActive(true);
    }
    co_await engine::WaitForSeconds(timeToAppear);
    timeToAppear = engine::Random::Range(minTimeToAppear, maxTimeToAppear);
  }
}
