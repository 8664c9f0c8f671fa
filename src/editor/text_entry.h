#pragma once

// The two keyboard fields: a new font's name and the description.
void EditFontName();
void EditDescription();
