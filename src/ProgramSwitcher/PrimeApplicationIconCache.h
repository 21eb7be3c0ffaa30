// Fetches the icon of every application the switchers may show once, at the end of engine
// start-up, at the size the program switcher shows them, so that the first switcher finds them
// ready.
#pragma once

void PrimeApplicationIconCache();
