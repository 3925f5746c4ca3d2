// The sound system's operations that other subsystems call.
#pragma once

// Starts the sound system at program start-up.
void Audio_Startup();
// Runs one update of the sound system (dt in seconds): streamed music and
// crowd keep playing while the caller does a long piece of work.
void Audio_Update(float dt);
