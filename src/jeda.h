#pragma once

// Holds the console open until a key is pressed.
void jeda();
