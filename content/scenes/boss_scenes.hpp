#pragma once

// The boss levels: "Orangutan", "Automata", "AnnabelLee", "Bestia", "Templario".
void RegisterBossScenes();
