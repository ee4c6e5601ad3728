/*
 * Builds a holder object whose SoundPlayer carries the named sound as music.
 */
#include "content/sound/scene_music.hpp"

#include "content/sound/game_sounds.hpp"
#include "engine/object.hpp"

SoundPlayer& CreateSceneMusic(const std::string& name, float fadeIn) {
  engine::Object& holder = engine::Object::Create("SceneMusic");
  auto& player = holder.AddComponent<SoundPlayer>();
  player.typeOfSound = TypeOfSound::Music;
  player.sound = MakeSound(name);
  // Zero or a negative value keeps the recipe's own fade.
  if (fadeIn > 0) player.sound.fadeIn = fadeIn;
  return player;
}
