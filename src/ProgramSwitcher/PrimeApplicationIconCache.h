// Fetches the icon of every application the switchers may show once, at the end of engine
// start-up, so that the first switcher finds them ready. The collection behind it is not built
// yet.
#pragma once

void PrimeApplicationIconCache();
