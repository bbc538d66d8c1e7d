/*
 * Turns RGBA pictures and stereo float samples into one MP4 through FFmpeg. Open sets up the
 * muxer, the encoders and the reused frames and writes the header; AddPicture and AddSound then
 * feed the encoders, and Close flushes them and writes the trailer. Drain takes the finished
 * packets of either encoder, converts their times to the stream's units and passes them to the
 * muxer. Sound waits in a buffer until it fills an encoder frame, so AddSound calls need not match
 * frame sizes. Timestamps come from running counts of pictures and samples, not from a clock.
 */
#include "VideoWriter.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace VideoTools {

// Kept behind a pointer so that users of the header need no FFmpeg headers.
struct VideoWriter::State {
    AVFormatContext* fmt = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    // Both streams belong to fmt and are freed with it, so the destructor does not free them
    // separately.
    AVStream* vs = nullptr;
    AVStream* as = nullptr;
    AVFrame* picture = nullptr;
    AVFrame* sound = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* sws = nullptr;
    int width = 0, height = 0;
    int64_t pictures = 0;
    int64_t samplesOut = 0;
    std::vector<float> pending;  // interleaved stereo not yet encoded
    // Set once the header is out and cleared by Close; AddPicture and Close refuse to work without
    // it.
    bool headerWritten = false;
};

VideoWriter::VideoWriter() : s_(new State) {}

VideoWriter::~VideoWriter() {
    // Must come before the frees, since it still uses the encoders, the packet and the muxer. Its
    // result is lost here, so a caller who cares about failure calls Close first.
    if (s_->fmt && s_->headerWritten) Close();
    sws_freeContext(s_->sws);
    avcodec_free_context(&s_->video);
    avcodec_free_context(&s_->audio);
    av_frame_free(&s_->picture);
    av_frame_free(&s_->sound);
    av_packet_free(&s_->packet);
    if (s_->fmt) {
        // Close leaves pb null; it is still open here when the file was opened but its header
        // could not be written.
        if (s_->fmt->pb) avio_closep(&s_->fmt->pb);
        avformat_free_context(s_->fmt);
    }
    delete s_;
}

bool VideoWriter::Open(const std::string& path, int width, int height, int fps, int sampleRate, int quality) {
    State& s = *s_;
    s.width = width;
    s.height = height;
    if (avformat_alloc_output_context2(&s.fmt, nullptr, "mp4", path.c_str()) < 0 || !s.fmt) {
        error_ = "no mp4 muxer";
        return false;
    }
    s.fmt->flags |= AVFMT_FLAG_BITEXACT;

    const AVCodec* vc = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!vc) {
        error_ = "no MPEG-4 encoder";
        return false;
    }
    s.vs = avformat_new_stream(s.fmt, nullptr);
    s.video = avcodec_alloc_context3(vc);
    s.video->width = width;
    s.video->height = height;
    s.video->time_base = AVRational{1, fps};
    s.video->framerate = AVRational{fps, 1};
    s.video->pix_fmt = AV_PIX_FMT_YUV420P;
    s.video->gop_size = fps;  // a key picture every second keeps seeking quick
    s.video->max_b_frames = 0;
    s.video->thread_count = 1;  // one thread: the same bytes every time
    s.video->flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_BITEXACT;
    // With the QSCALE flag the encoder takes a fixed quantiser from global_quality, in lambda
    // units: quality 6 becomes 6 * 118 = 708.
    s.video->global_quality = FF_QP2LAMBDA * std::clamp(quality, 2, 31);
    // MP4 keeps the codec setup in its own header instead of in the packets; the flag has to be
    // set before the encoder is opened.
    if (s.fmt->oformat->flags & AVFMT_GLOBALHEADER) s.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(s.video, vc, nullptr) < 0) {
        error_ = "cannot open the picture encoder";
        return false;
    }
    avcodec_parameters_from_context(s.vs->codecpar, s.video);
    s.vs->time_base = s.video->time_base;

    // Without a rate s.audio stays null, which is how AddSound and Close know there is no sound.
    if (sampleRate > 0) {
        const AVCodec* ac = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!ac) {
            error_ = "no AAC encoder";
            return false;
        }
        s.as = avformat_new_stream(s.fmt, nullptr);
        s.audio = avcodec_alloc_context3(ac);
        s.audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
        s.audio->sample_rate = sampleRate;
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        av_channel_layout_copy(&s.audio->ch_layout, &stereo);
        s.audio->bit_rate = 64000;
        s.audio->time_base = AVRational{1, sampleRate};
        s.audio->flags |= AV_CODEC_FLAG_BITEXACT;
        if (s.fmt->oformat->flags & AVFMT_GLOBALHEADER) s.audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(s.audio, ac, nullptr) < 0) {
            error_ = "cannot open the sound encoder";
            return false;
        }
        avcodec_parameters_from_context(s.as->codecpar, s.audio);
        s.as->time_base = s.audio->time_base;
        s.sound = av_frame_alloc();
        s.sound->format = s.audio->sample_fmt;
        // The encoder's frame size is known only after avcodec_open2, so the frame is sized here.
        s.sound->nb_samples = s.audio->frame_size;
        s.sound->sample_rate = sampleRate;
        av_channel_layout_copy(&s.sound->ch_layout, &s.audio->ch_layout);
        av_frame_get_buffer(s.sound, 0);
    }

    if (avio_open(&s.fmt->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) {
        error_ = "cannot write " + path;
        return false;
    }
    AVDictionary* options = nullptr;
    // The index first, so a player can start a stream before it has it all.
    av_dict_set(&options, "movflags", "+faststart", 0);
    av_dict_set(&options, "fflags", "+bitexact", 0);
    const int rc = avformat_write_header(s.fmt, &options);
    av_dict_free(&options);
    if (rc < 0) {
        error_ = "cannot write the header";
        return false;
    }
    s.headerWritten = true;
    s.picture = av_frame_alloc();
    s.picture->format = AV_PIX_FMT_YUV420P;
    s.picture->width = width;
    s.picture->height = height;
    av_frame_get_buffer(s.picture, 0);
    s.packet = av_packet_alloc();
    s.sws = sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_YUV420P,
                           SWS_BILINEAR | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr, nullptr, nullptr);
    return s.sws != nullptr;
}

// Needing more input and being fully flushed both end the loop as success.
bool VideoWriter::Drain(void* codecPtr, void* streamPtr) {
    auto* codec = static_cast<AVCodecContext*>(codecPtr);
    auto* stream = static_cast<AVStream*>(streamPtr);
    for (;;) {
        const int rc = avcodec_receive_packet(codec, s_->packet);
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
        if (rc < 0) {
            error_ = "encoding failed";
            return false;
        }
        // The muxer may have replaced the time base asked for in Open. With 1/24 in the encoder
        // and 1/12288 in the stream, picture 3 moves from 3 to 1536.
        av_packet_rescale_ts(s_->packet, codec->time_base, stream->time_base);
        s_->packet->stream_index = stream->index;
        if (av_interleaved_write_frame(s_->fmt, s_->packet) < 0) {
            error_ = "writing failed";
            return false;
        }
    }
}

bool VideoWriter::AddPicture(const std::vector<Rgba>& pixels) {
    State& s = *s_;
    if (!s.headerWritten || pixels.size() != static_cast<size_t>(s.width) * s.height) return false;
    // The encoder may still hold the last picture's buffer; this gives the frame a fresh one in
    // that case.
    av_frame_make_writable(s.picture);
    const uint8_t* src[1] = {reinterpret_cast<const uint8_t*>(pixels.data())};
    const int stride[1] = {s.width * 4};
    sws_scale(s.sws, src, stride, 0, s.height, s.picture->data, s.picture->linesize);
    s.picture->pts = s.pictures++;
    if (avcodec_send_frame(s.video, s.picture) < 0) return false;
    return Drain(s.video, s.vs);
}

bool VideoWriter::EncodeSound(bool flush) {
    State& s = *s_;
    const int n = s.audio->frame_size;
    // The buffer counts floats, two per sample. With frames of 1024, adding 2000 samples sends one
    // frame and keeps 976 for the next call.
    while (s.pending.size() >= static_cast<size_t>(n) * 2 || (flush && !s.pending.empty())) {
        av_frame_make_writable(s.sound);
        auto* l = reinterpret_cast<float*>(s.sound->data[0]);
        auto* r = reinterpret_cast<float*>(s.sound->data[1]);
        const int have = static_cast<int>(std::min(s.pending.size() / 2, static_cast<size_t>(n)));
        for (int i = 0; i < n; ++i) {
            // Only a flush can come up short; the rest of that last frame is silence.
            l[i] = i < have ? s.pending[static_cast<size_t>(i) * 2] : 0.0f;
            r[i] = i < have ? s.pending[static_cast<size_t>(i) * 2 + 1] : 0.0f;
        }
        s.pending.erase(s.pending.begin(), s.pending.begin() + static_cast<long>(have) * 2);
        s.sound->pts = s.samplesOut;
        s.samplesOut += n;
        if (avcodec_send_frame(s.audio, s.sound) < 0) return false;
        if (!Drain(s.audio, s.as)) return false;
    }
    return true;
}

bool VideoWriter::AddSound(const std::vector<float>& stereo) {
    if (!s_->audio) return false;
    s_->pending.insert(s_->pending.end(), stereo.begin(), stereo.end());
    return EncodeSound(false);
}

bool VideoWriter::Close() {
    State& s = *s_;
    if (!s.headerWritten) return false;
    bool ok = true;
    if (s.audio) {
        // The call stands before "&& ok" so that each later step still runs after a failure.
        ok = EncodeSound(true) && ok;
        // A null frame tells the encoder that no more input comes, so Drain then gets the packets
        // it held back.
        avcodec_send_frame(s.audio, nullptr);
        ok = Drain(s.audio, s.as) && ok;
    }
    avcodec_send_frame(s.video, nullptr);
    ok = Drain(s.video, s.vs) && ok;
    ok = av_write_trailer(s.fmt) == 0 && ok;
    // Keeps a second Close, or the destructor, from writing another trailer.
    s.headerWritten = false;
    avio_closep(&s.fmt->pb);
    return ok;
}

}  // namespace VideoTools
