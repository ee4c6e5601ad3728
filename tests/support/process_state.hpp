#pragma once

// Puts back everything a test can leave behind in the process (log, texts, prefs, data folder,
// trace, random sources, clips, mixer, scene table, device services, save singletons), so each
// test starts as in a fresh process whatever ran before it. The test main calls it before every
// test. State you add that outlives a test gets its reset line in ResetProcessState().
void ResetProcessState();

// The temporary HOME and XDG_DATA_HOME every test runs under, so no test reaches a real save
// folder. Made once per test program, removed at its end.
void UseTemporaryHome();
void RemoveTemporaryHome();
