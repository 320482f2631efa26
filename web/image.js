// The browser's own decoder for the picture formats a decoder of ours does
// not cover (PNG and JPEG), through WebCodecs' ImageDecoder with no colour
// management.
//
//   stickgameImage.decode(bytes, type)   type "image/png" or "image/jpeg"
//       resolves to { width, height, argb } (a Uint32Array of 0xAARRGGBB,
//       rows top-down) or, when the picture cannot be given exactly, to
//       { kind, reason }: kind "unavailable" (this browser has no
//       ImageDecoder), "undecodable" (its decoder failed on the bytes) or
//       "inexact" (see-through texels, below). `reason` is the words the
//       report shows; the program goes by the kind. It never rejects.
//
// Only opaque pictures are taken. The browser keeps decoded texels
// premultiplied by their alpha even when asked not to, so a texel that is not
// opaque comes back rounded (at alpha 1 its colour is gone, at alpha 0 it is
// black), where the desktop gives the stored values; such a picture is
// refused with a reason rather than shown with other texels.
"use strict";

(function () {
    // RGBA bytes, four a texel, to 0xAARRGGBB words.
    function toArgb(rgba) {
        const argb = new Uint32Array(rgba.length / 4);
        for (let i = 0, j = 0; i < argb.length; ++i, j += 4) {
            argb[i] = ((rgba[j + 3] << 24) | (rgba[j] << 16) | (rgba[j + 1] << 8) | rgba[j + 2]) >>> 0;
        }
        return argb;
    }

    // The first frame of `bytes` as RGBA bytes.
    async function decodeFrame(bytes, type) {
        const decoder = new ImageDecoder({ data: bytes, type, colorSpaceConversion: "none",
                                           premultiplyAlpha: "none" });
        try {
            const { image } = await decoder.decode({ frameIndex: 0 });
            try {
                const width = image.displayWidth, height = image.displayHeight;
                const rgba = new Uint8Array(width * height * 4);
                await image.copyTo(rgba, { format: "RGBA", colorSpace: "srgb" });
                return { width, height, rgba };
            } finally {
                image.close();
            }
        } finally {
            decoder.close();
        }
    }

    // Decodes `bytes` of MIME type `type`, refusing what it cannot give exactly.
    async function decode(bytes, type) {
        const name = type.replace("image/", "").toUpperCase();
        if (typeof ImageDecoder !== "function") {
            return { kind: "unavailable",
                     reason: name + " decoding is not available (this browser has no ImageDecoder)" };
        }
        let frame;
        try {
            frame = await decodeFrame(bytes, type);
        } catch (error) {
            return { kind: "undecodable", reason: "cannot decode " + name + " (" + error.message + ")" };
        }
        for (let i = 3; i < frame.rgba.length; i += 4) {
            if (frame.rgba[i] !== 255) {
                return { kind: "inexact",
                         reason: name + " has see-through texels, which the browser's decoder" +
                                 " cannot give exactly" };
            }
        }
        return { width: frame.width, height: frame.height, argb: toArgb(frame.rgba) };
    }

    globalThis.stickgameImage = Object.freeze({ decode });
})();
