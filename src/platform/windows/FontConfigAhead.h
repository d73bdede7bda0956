#pragma once
// Reading the desktop's font configuration (its files and the font folders' caches) is the
// largest single step of a start before the first window, and nothing needs it until the first
// widget asks for a font. This starts that reading on a thread of its own while the application
// connects to the display; the font library keeps one configuration for the process and hands
// the same one to Qt when Qt asks. Nothing waits for the thread: if Qt asks first, the library
// reads the configuration for Qt as it would have, and drops the copy that comes second.
void AfxReadFontConfigurationAhead();
