// The career's year-end steps that the award screens run when the season's
// awards are first shown in a franchise.
#pragma once

// The playoffs' results into the career record.
void GMCareer_RecordPostseasonResults();
