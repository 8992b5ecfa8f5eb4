/*
 * Builds the fixed English text table for the program's interface, with each text found by its
 * position in the list. A helper private to this file lists the texts, and EnglishTable hands that
 * list once to a StringTable named "English" and returns the same object on every later call. The
 * position of a text in the list is its key, and the trailing number on each entry records that
 * position. Entries are never sorted or deduplicated, so a text that appears more than once still
 * fills a separate slot for each use.
 */
#include "i18n/StringTable.h"

namespace vm {

namespace {

// The English lines in line order; trailing spaces belong to the texts.
std::vector<std::string> EnglishLines() {
    // Builds the vector from a braced list, so element i is the i-th literal in source order.
    // Inserting or deleting an entry anywhere but the end moves every later text down or up by
    // one, and the trailing numbers would then no longer match. Repeated texts such as "Add text",
    // "Cancel", "Rotate right" and "Rotate left" each take their own index, so editing one copy
    // leaves the others unchanged. The two adjacent literals in the update-available message join
    // into one string at compile time and take a single index. Texts holding "…" or "–" are kept
    // as the bytes of the source encoding, so size() counts bytes and may be larger than the
    // number of visible characters.
    return {
        "File",                                                                              // 0
        "Open a picture",                                                                    // 1
        "Save the drawing as…",                                                              // 2
        "Set the drawing as wallpaper",                                                      // 3
        "Print…",                                                                            // 4
        "Quit",                                                                              // 5
        "Change language…",                                                                  // 6
        "Edit",                                                                              // 7
        "Change window style",                                                               // 8
        "Resize source image...",                                                            // 9
        "Rotate right",                                                                      // 10
        "Rotate left",                                                                       // 11
        "Undo",                                                                              // 12
        "Redo",                                                                              // 13
        "Copy drawing to clipboard",                                                         // 14
        "Paste image from clipboard",                                                        // 15
        "Modify source image",                                                               // 16
        "Automatic contrast and sharpening",                                                 // 17
        "Interrupt process (ESC)",                                                           // 18
        "Batch processing...",                                                               // 19
        "Drawing parameters...",                                                             // 20
        "Add text",                                                                          // 21
        "Help",                                                                              // 22
        "About Vellumaire",                                                                  // 23
        "Online help",                                                                       // 24
        "Do you wish to open the Vellumaire website (www.vellumaire.org) for online help?",  // 25
        "Double-click for full screen preview",                                              // 26
        "Use the drawing as source image",                                                   // 27
        "Crop to selection",                                                                 // 28
        "How about a coffee?",                                                               // 29
        "zoom –",                                                                            // 30
        "zoom 100%",                                                                         // 31
        "zoom +",                                                                            // 32
        "Files to process",                                                                  // 33
        "Output directory",                                                                  // 34
        "Overwrite existing files",                                                          // 35
        "Batch processing",                                                                  // 36
        "Add files",                                                                         // 37
        "Cancel",                                                                            // 38
        "Process",                                                                           // 39
        "www.vellumaire.org",                                                                // 40
        "Go to Vellumaire homepage",                                                         // 41
        "Drawing parameters",                                                                // 42
        "Edge threshold",                                                                    // 43
        "Edge intensity",                                                                    // 44
        "Color intensity",                                                                   // 45
        "Darken/Lighten",                                                                    // 46
        "Level of contrast",                                                                 // 47
        "Stroke length",                                                                     // 48
        "Color blending ",                                                                   // 49
        "Strength of effect",                                                                // 50
        "Precision of paintbrush",                                                           // 51
        "Size of paintbrush",                                                                // 52
        "Contrast enhancement ",                                                             // 53
        "Image simplification",                                                              // 54
        "Brushstrokes intensity",                                                            // 55
        "Level of abstraction",                                                              // 56
        "Number of squares",                                                                 // 57
        "Minimum square size",                                                               // 58
        "Maximum square size",                                                               // 59
        "Number of circles",                                                                 // 60
        "Minimum radius",                                                                    // 61
        "Maximum radius",                                                                    // 62
        "Blending intensity",                                                                // 63
        "Minimum brush size",                                                                // 64
        "Maximum brush size",                                                                // 65
        "Number of brushstrokes",                                                            // 66
        "Brushstroke precision",                                                             // 67
        "Minimum stroke size",                                                               // 68
        "Maximum stroke size",                                                               // 69
        "Number of iterations",                                                              // 70
        "Filter precision",                                                                  // 71
        "Blur strength",                                                                     // 72
        "Old paper defects",                                                                 // 73
        "Sepia coloring",                                                                    // 74
        "Drawing style",                                                                     // 75
        "Soften edges",                                                                      // 76
        "Texture",                                                                           // 77
        "Add a frame",                                                                       // 78
        "Add text",                                                                          // 79
        "Draw!",                                                                             // 80
        "Pencil sketch effects",                                                             // 81
        "Pencil sketch 1",                                                                   // 82
        "Pencil sketch 2 (b&w)",                                                             // 83
        "Pencil sketch 3 (color)",                                                           // 84
        "Oil pastel sketch (color)",                                                         // 85
        "Pen & Ink sketch effects",                                                          // 86
        "Pen & Ink sketch 1",                                                                // 87
        "Painting effects",                                                                  // 88
        "Painting 1 (watercolor)",                                                           // 89
        "Painting 2 (bilateral filter)",                                                     // 90
        "Painting 3 (median + bilateral filter)",                                            // 91
        "Painting 4 (recursive median filter)",                                              // 92
        "Painting 5 (watercolor)",                                                           // 93
        "Painting 6 (oil painting)",                                                         // 94
        "Painting 7 (brushstrokes)",                                                         // 95
        "Stylized effects",                                                                  // 96
        "Pixelation",                                                                        // 97
        "Colored dots",                                                                      // 98
        "Cartoon 1",                                                                         // 99
        "Cartoon 2",                                                                         // 100
        "Miscellaneous effects",                                                             // 101
        "Vivify photo",                                                                      // 102
        "Vintage photo",                                                                     // 103
        "Merge source and result images",                                                    // 104
        "No effect",                                                                         // 105
        "Frame, texture and text only",                                                      // 106
        "Strength...",                                                                       // 107
        "Light texture ",                                                                    // 108
        "Normal texture",                                                                    // 109
        "Strong texture",                                                                    // 110
        "Load parameters",                                                                   // 111
        "Save parameters",                                                                   // 112
        "Reset parameters",                                                                  // 113
        "Vellumaire parameter files (*.vmp)|*.vmp",                                          // 114
        "Frame parameters",                                                                  // 115
        "Frame style ",                                                                      // 116
        "Fill color",                                                                        // 117
        "Line color",                                                                        // 118
        "Margin size",                                                                       // 119
        "Panel spacing",                                                                     // 120
        "Simple frame ",                                                                     // 121
        "Lined frame ",                                                                      // 122
        "Realistic frame ",                                                                  // 123
        "Colored frame",                                                                     // 124
        "Horizontal triptych ",                                                              // 125
        "Print preview ",                                                                    // 126
        "Printer ",                                                                          // 127
        "Image scale ",                                                                      // 128
        "Vertical ",                                                                         // 129
        "Horizontal ",                                                                       // 130
        "Position and size of image ",                                                       // 131
        "Full page ",                                                                        // 132
        "Center image ",                                                                     // 133
        "User-defined position ",                                                            // 134
        "How about a nice cup of coffee...",                                                 // 135
        "Choose the amount you wish to donate:",                                             // 136
        "Cancel",                                                                            // 137
        "Add text",                                                                          // 138
        "Enter text ",                                                                       // 139
        "Font ",                                                                             // 140
        "Color ",                                                                            // 141
        "User defined position",                                                             // 142
        "Top left",                                                                          // 143
        "Top middle",                                                                        // 144
        "Top right",                                                                         // 145
        "Middle left",                                                                       // 146
        "Center",                                                                            // 147
        "Middle right",                                                                      // 148
        "Bottom left",                                                                       // 149
        "Bottom middle",                                                                     // 150
        "Bottom right",                                                                      // 151
        "Add shadow to text",                                                                // 152
        "Resize source image",                                                               // 153
        "Width ",                                                                            // 154
        "Height ",                                                                           // 155
        "Keep image ratio ",                                                                 // 156
        "Desktop size ",                                                                     // 157
        "Source image modifications",                                                        // 158
        "Luminosity ",                                                                       // 159
        "Contrast ",                                                                         // 160
        "Saturation",                                                                        // 161
        "Blur/Sharpen ",                                                                     // 162
        "Simplification (median filter) ",                                                   // 163
        "Reset values",                                                                      // 164
        "Apply changes",                                                                     // 165
        "A file with this name already exists. Do you wish to overwrite it?",                // 166
        "Do you wish to crop the image?",                                                    // 167
        "Do you really wish to stop the process?",                                           // 168
        "Credits",                                                                           // 169
        "German translation:",                                                               // 170
        "Italian translation:",                                                              // 171
        "Czech translation:",                                                                // 172
        "Polish translation:",                                                               // 173
        "Russian translation:",                                                              // 174
        "Chinese translation:",                                                              // 175
        "Load custom brush",                                                                 // 176
        "Reset brush",                                                                       // 177
        "Dutch translation:",                                                                // 178
        "Finnish translation:",                                                              // 179
        "Check for update",                                                                  // 180
        "Vellumaire is up to date",                                                          // 181
        "A newer version of Vellumaire is available. Do you wish to download it from "
        "www.vellumaire.org?",                                   // 182
        "$1.50 - a nice coffee",                                 // 183
        "$2.00 - a nice coffee with a cookie",                   // 184
        "$3.00 - a nice coffee with plenty of cookies",          // 185
        "$5.00 - a large coffee",                                // 186
        "$7.00 - a large organic coffee with homemade cookies",  // 187
        "$10 - the whole pot",                                   // 188
        "$15 - caffeine overload!",                              // 189
        "Orientation",                                           // 190
        "Romanian translation:",                                 // 191
        "Arabic translation:",                                   // 192
        "Swedish translation:",                                  // 193
        "Indonesian translation:",                               // 194
        "Brazilian Portuguese translation:",                     // 195
        "Spanish translation:",                                  // 196
        "Hindi translation:",                                    // 197
        "Afrikaans translation:",                                // 198
        "Painting 8 (expressive brushstrokes)",                  // 199
        "Level of details",                                      // 200
        "Latvian translation:",                                  // 201
        "Greek translation:",                                    // 202
        "Manual brush",                                          // 203
        "Hungarian translation:",                                // 204
        "Turkish translation:",                                  // 205
        "Emergence",                                             // 206
        "Farsi translation:",                                    // 207
        "Script",                                                // 208
        "New script",                                            // 209
        "Load script",                                           // 210
        "Save script",                                           // 211
        "Add current effect",                                    // 212
        "Store left image",                                      // 213
        "Store right image",                                     // 214
        "Retrieve stored image to left",                         // 215
        "Retrieve stored image to right",                        // 216
        "Swap left and right images",                            // 217
        "Restore source image",                                  // 218
        "Resize left image",                                     // 219
        "Resize right image",                                    // 220
        "Rotate right",                                          // 221
        "Rotate left",                                           // 222
        "Delete line",                                           // 223
        "Insert line",                                           // 224
        "Are you sure you wish to start a new script?",          // 225
        "Action",                                                // 226
        "Run script",                                            // 227
        "Multiplication",                                        // 228
        "Serbian translation:",                                  // 229
        "Linear halftoning",                                     // 230
        "Angle",                                                 // 231
        "Brushstrokes",                                          // 232
        "Portuguese translation:",                               // 233
        "Japanese translation:",                                 // 234
        "Korean translation:",                                   // 235
        "Invert colors",                                         // 236
    };
}

}  // namespace

// Returns a reference, not a copy, so every caller shares one table for the whole program. The
// helper above sits in an unnamed namespace and cannot be called from other files, which leaves
// this function as the only way to reach the English texts.
const StringTable& EnglishTable() {
    // A function-local static is built the first time control reaches it, so EnglishLines runs at
    // most once however often this is called. Since C++11 that first construction is safe when
    // several threads call at once, and later calls skip the initializer. The vector is a
    // temporary made just for this call and is handed straight to the constructor together with
    // the table name.
    static const StringTable table("English", EnglishLines());
    // The reference stays valid until static objects are destroyed at program exit. Code that runs
    // during that teardown, such as another static object's destructor, must not hold on to it
    // past that point.
    return table;
}

}  // namespace vm
