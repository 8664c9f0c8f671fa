#pragma once

// The file list panel and the status face.
enum class Face { Smiley, Frown };

void BuildFileList();
void DrawFileList();
void ShowStatusFace(Face face);
void StepListUp();
void StepListDown();
void SelectListEntry();
