#pragma once

// The two keyboard fields: a new font's name and the description.
void EditFontName();
void EditDescription();
// The description as an entry leaves it, with the cursor's cell blanked.
void ShowDescription();
