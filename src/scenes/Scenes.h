// The three scenes by build index: 0 logo, 1 "Intro" (title), 2 "Game" (play). Each builder
// composes its scene from the features' screen builders; the persistent services (overlay,
// sound, feedback pools, scene loader) are built by whichever scene runs first.
#pragma once

// Registers the three builders with the scene manager (the program then loads scene 0).
void RegisterGameScenes();

void BuildLogoScene();
void BuildIntroScene();
void BuildGameScene();

// Builds the services that outlive scenes unless they already exist.
void EnsurePersistentServices();
