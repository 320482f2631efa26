// The page's pixels out: the rectangles of the window's RGBA picture (in the
// program's memory) the window core hands on, put on the canvas as they come
// (stickgame_web_put), each grown to whole blocks of 16 pixels and copied
// into an ImageData of its size (the last few sizes' are kept); and the
// page's icon. What changed is merged by the core, not here.
"use strict";

var StickgameCanvasLibrary = {
    $stickgameCanvas__deps: ["$stickgameWeb"],
    $stickgameCanvas: {
        // The picture's rectangle at x, y of `width` x `height`, grown to whole
        // blocks of kPatchBlock pixels (inside the canvas), in an ImageData of
        // that size: its rows copied out of the program's memory, word by word
        // (a subarray a row made an object a row). The canvas picture outside
        // the rectangle is what the canvas shows already, so a larger put
        // shows the same; and a walking figure's rectangles, grown, come in a
        // few sizes, whose ImageData are kept (the last kPatchesKept).
        patchOf: function (x, y, width, height) {
            var web = stickgameWeb, p = web.picture;
            var block = web.kPatchBlock;
            var w = Math.min(p.width, Math.ceil(width / block) * block);
            var h = Math.min(p.height, Math.ceil(height / block) * block);
            var left = Math.min(x, p.width - w), top = Math.min(y, p.height - h);
            var patch = stickgameCanvas.keptPatch(w, h);
            var out = patch.words, from = HEAPU32, start = (p.address >> 2) + top * p.width + left;
            for (var j = 0; j < h; ++j) {
                var row = start + j * p.width, to = j * w;
                for (var i = 0; i < w; ++i) {
                    out[to + i] = from[row + i];
                }
            }
            patch.x = left;
            patch.y = top;
            return patch;
        },

        // An ImageData of w x h (with `words`, its pixels as 32-bit words),
        // one of those kept when there is one.
        keptPatch: function (w, h) {
            var web = stickgameWeb, kept = web.patches;
            for (var k = 0; k < kept.length; ++k) {
                if (kept[k].image.width === w && kept[k].image.height === h) {
                    return kept[k];
                }
            }
            var image = new ImageData(w, h);
            var patch = { image: image, words: new Uint32Array(image.data.buffer), x: 0, y: 0 };
            if (kept.length === web.kPatchesKept) {
                kept.shift();
            }
            kept.push(patch);
            return patch;
        },
    },

    // Puts `count` rectangles (x1, y1, x2, y2 each, as 32-bit words at
    // `rects`) of the picture on the canvas: one picture put. Outside an
    // animation frame's callback the next frame is asked for, which times
    // the display.
    stickgame_web_put__deps: ["$stickgameWeb", "$stickgameCanvas", "$stickgameFrames"],
    stickgame_web_put: function (rects, count) {
        var web = stickgameWeb;
        for (var i = 0; i < count; ++i) {
            var r = (rects >> 2) + i * 4;
            var x1 = HEAP32[r], y1 = HEAP32[r + 1], x2 = HEAP32[r + 2], y2 = HEAP32[r + 3];
            var patch = stickgameCanvas.patchOf(x1, y1, x2 - x1, y2 - y1);
            web.context.putImageData(patch.image, patch.x, patch.y);
        }
        web.puts += 1;
        if (web.firstPut < 0) {
            web.firstPut = performance.now();
            if (globalThis.stickgamePage && globalThis.stickgamePage.shown) {
                globalThis.stickgamePage.shown();
            }
        }
        if (!web.inFrame) {
            stickgameFrames.requestFrame();
        }
    },

    // The page's icon from ARGB pixels; 0 when the page cannot take it.
    stickgame_web_set_icon: function (argb, width, height) {
        var canvas = document.createElement("canvas");
        canvas.width = width;
        canvas.height = height;
        var context = canvas.getContext("2d");
        var link = document.querySelector("link[rel=icon]");
        if (context === null || link === null) {
            return 0;
        }
        var image = context.createImageData(width, height);
        var words = HEAPU32.subarray(argb >> 2, (argb >> 2) + width * height);
        for (var i = 0; i < words.length; ++i) {
            var w = words[i];
            image.data[i * 4] = (w >>> 16) & 255;
            image.data[i * 4 + 1] = (w >>> 8) & 255;
            image.data[i * 4 + 2] = w & 255;
            image.data[i * 4 + 3] = w >>> 24;
        }
        context.putImageData(image, 0, 0);
        link.href = canvas.toDataURL("image/png");
        return 1;
    },
};

mergeInto(LibraryManager.library, StickgameCanvasLibrary);
