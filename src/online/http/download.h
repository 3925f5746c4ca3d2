// The news and roster downloads over HTTP, each with a client of its own:
// the latest news text, the roster listing (the roster files that can be
// downloaded) and one roster file, which replaces the league's player image.
// Completion functions run on the HTTP worker thread and only store results
// and flags; the main thread reads them in its wait screens.
#pragma once

#include "platform/types.h"

inline constexpr int DOWNLOAD_LISTING_BYTES = 4096;
inline constexpr int DOWNLOAD_LISTING_MAX = 256;
inline constexpr u32 DOWNLOAD_NEWS_CAP = 64 * 1024;
// A listed file's name goes into a URL: letters, digits, ".", "_" and "-",
// not starting with ".", at most this long.
inline constexpr u32 DOWNLOAD_NAME_MAX = 64;

using DownloadNewsFn = void (*)(int result, int status);
using DownloadDoneFn = void (*)(int result);

// News: started -> 1, else 0. The text (the answer's body, terminated)
// stays until Download_Reset.
int Download_StartNews(DownloadNewsFn done);
u32 Download_GetNewsLength();
const char* Download_GetNewsText();  // "" when there is none
// Destroys the news client and clears the news.
void Download_Reset();

// Listing: started -> 1, else 0. Entries stay valid until the next listing
// starts.
int Download_StartListing(DownloadDoneFn done);
int Download_GetListingCount();
const char* Download_GetListingName(int entry);   // "" outside the entries
const char* Download_GetListingTitle(int entry);  // "" outside the entries
void Download_CloseListing();
// Copies a listing's body into the listing buffer and parses it: lines
// ended by a carriage return, trimmed; each entry a title line and a file
// line; entries with an unfit file name are skipped. -> the entry count
// (0 for a body over 4096 bytes).
int Download_ParseListing(const u8* body, u32 length);

// One roster file of the listing: started -> 1, else 0. Its result is the
// roster check's answer.
int Download_StartFile(DownloadDoneFn done, int entry);
// The announced length of the running transfer (of the last one once it
// has arrived whole; an aborted one leaves 0), and the bytes received (0 when no transfer is open or the
// length is not known yet).
u32 Download_GetFileLength();
u32 Download_GetFileReceived();
// Ends the running transfer: its completion gets 0.
void Download_AbortFile();
void Download_CloseFile();
