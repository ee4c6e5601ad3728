/*
 * Marks a phrase used or free by loading the phrases record, changing one flag and saving it back;
 * without a DataManager nothing happens.
 */
#include "game/words/phrase_usage.hpp"

#include "game/persistence/data_manager.hpp"
#include "game/persistence/default_data_generator.hpp"
#include "game/persistence/save_files.hpp"

namespace {

void SetPhraseUsed(int chapter, int phrase, bool used) {
  DataManager* store = DataManager::Instance();
  if (store == nullptr) return;
  // Reading the record afresh keeps the flags of the other phrases, since the save below writes
  // the record whole.
  ChapterPhrases phrases = store->LoadRecord(SaveFiles::PhrasesByChapters, DefaultDataGenerator::DefaultPhrasesByChapters());
  if (chapter >= 0 && chapter < static_cast<int>(phrases.size()) && phrase >= 0 && phrase < 15) {
    phrases[static_cast<size_t>(chapter)].lockedPhrasesInChapters[static_cast<size_t>(phrase)] = used;
  }
  store->SaveRecord(SaveFiles::PhrasesByChapters, phrases);
}

}  // namespace

void MarkPhraseUsed(int chapter, int phrase) { SetPhraseUsed(chapter, phrase, true); }

void FreePhrase(int chapter, int phrase) { SetPhraseUsed(chapter, phrase, false); }
