// The update checker. The engine creates it once at start-up; its checks are not built yet.
#pragma once

void StartZUVC();
