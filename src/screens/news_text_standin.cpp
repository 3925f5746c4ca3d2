// Stand-in of the news texts until the franchise news pages exist: every
// item reads as an empty line.
#include "screens/news_text.h"

void StatTable_FormatNewsItem(char* out, i32 capacity, const NewsEntry*, const void*) {
  if (out && capacity > 0) out[0] = 0;
}
