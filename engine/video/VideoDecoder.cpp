/*
 * Reads a video from a path, URL or memory with FFmpeg and hands out RGBA pictures one at a time,
 * passing resampled sound to a callback along the way. Open and OpenMemory first Close whatever
 * was open, then share Setup, which picks the streams, opens the decoders and fills info_. Next
 * alternates between taking finished pictures and feeding packets; frame_ and packet_ are shared
 * by picture and sound, so each is released before its next use. Seek lands at or before the
 * target and leaves cutoffs that make Next drop what comes earlier. Next and Seek need an open
 * that returned true.
 */
#include "engine/video/VideoDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace Engine {

namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Pictures larger than this are refused: a damaged header must not make us
// allocate gigabytes.
constexpr int kMaxSide = 4096;

}  // namespace

struct DecoderCallbacks {
    static int Interrupt(void* opaque) {
        auto* self = static_cast<VideoDecoder*>(opaque);
        return self->abort_ && self->abort_->load() ? 1 : 0;
    }
    static int Read(void* opaque, uint8_t* buf, int size) {
        auto& m = static_cast<VideoDecoder*>(opaque)->memory_;
        // Cannot wrap: Read takes at most what is left and SeekMemory refuses to go past the end.
        // With 100 bytes, position 90 and 32 asked for, 10 are copied and the next call reports
        // the end.
        const size_t left = m.size - m.pos;
        if (left == 0) return AVERROR_EOF;
        const size_t n = std::min(left, static_cast<size_t>(size));
        std::memcpy(buf, m.data + m.pos, n);
        m.pos += n;
        return static_cast<int>(n);
    }
    static int64_t SeekMemory(void* opaque, int64_t offset, int whence) {
        auto& m = static_cast<VideoDecoder*>(opaque)->memory_;
        if (whence == AVSEEK_SIZE) return static_cast<int64_t>(m.size);
        int64_t base = 0;
        switch (whence & ~AVSEEK_FORCE) {
            case SEEK_SET: base = 0; break;
            case SEEK_CUR: base = static_cast<int64_t>(m.pos); break;
            case SEEK_END: base = static_cast<int64_t>(m.size); break;
            default: return -1;
        }
        const int64_t to = base + offset;
        // Landing exactly on the end is allowed; the next Read then reports the end of the file.
        if (to < 0 || to > static_cast<int64_t>(m.size)) return -1;
        m.pos = static_cast<size_t>(to);
        return to;
    }
};

VideoDecoder::VideoDecoder() {
    // Damaged input makes the libraries chatty; our own warning says what failed.
    av_log_set_level(AV_LOG_FATAL);
}
VideoDecoder::~VideoDecoder() { Close(); }

void VideoDecoder::Close() {
    sws_freeContext(sws_);
    // sws_freeContext gets the pointer by value and cannot clear it; the calls below take its
    // address and null theirs.
    sws_ = nullptr;
    swr_free(&swr_);
    avcodec_free_context(&video_);
    avcodec_free_context(&audio_);
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    if (fmt_) avformat_close_input(&fmt_);
    if (memoryIo_) {
        // Frees the buffer through the context, because FFmpeg may have replaced the one
        // OpenMemory allocated.
        av_freep(&memoryIo_->buffer);
        avio_context_free(&memoryIo_);
    }
    videoStream_ = audioStream_ = -1;
    inputEnded_ = false;
    skipUntil_ = audioSkipUntil_ = -1;
    lastPicture_ = 0;
    info_ = {};
}

bool VideoDecoder::Open(const std::string& url, int audioRate, const std::atomic<bool>* abort) {
    Close();
    // Only the pointer is kept, so the flag must outlive the open video.
    abort_ = abort;
    std::string target = url;
    if (target.rfind("file://", 0) == 0) target = target.substr(7);
    // Allocated by hand so the interrupt callback is in place while avformat_open_input connects.
    fmt_ = avformat_alloc_context();
    fmt_->interrupt_callback.callback = DecoderCallbacks::Interrupt;
    fmt_->interrupt_callback.opaque = this;
    AVDictionary* options = nullptr;
    // A stream that stops answering ends as an error instead of hanging the player.
    av_dict_set(&options, "rw_timeout", "10000000", 0);
    av_dict_set(&options, "protocol_whitelist", "file,http,https,tcp,tls", 0);
    int rc = avformat_open_input(&fmt_, target.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (rc < 0) {
        error_ = "cannot open the video: " + AvError(rc);
        fmt_ = nullptr;  // freed by avformat_open_input on failure
        return false;
    }
    return Setup(audioRate);
}

bool VideoDecoder::OpenMemory(const uint8_t* data, size_t size, int audioRate) {
    Close();
    // The bytes are not copied: the caller keeps them alive until the video is closed or another
    // is opened.
    memory_ = {data, size, 0};
    constexpr int kBuffer = 32 * 1024;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBuffer));
    memoryIo_ = avio_alloc_context(buffer, kBuffer, 0, this, DecoderCallbacks::Read, nullptr, DecoderCallbacks::SeekMemory);
    fmt_ = avformat_alloc_context();
    fmt_->pb = memoryIo_;
    // Tells FFmpeg not to free the I/O context; Close does that, also after a failed open.
    fmt_->flags |= AVFMT_FLAG_CUSTOM_IO;
    int rc = avformat_open_input(&fmt_, nullptr, nullptr, nullptr);
    if (rc < 0) {
        error_ = "cannot read the video: " + AvError(rc);
        fmt_ = nullptr;
        return false;
    }
    return Setup(audioRate);
}

bool VideoDecoder::Setup(int audioRate) {
    int rc = avformat_find_stream_info(fmt_, nullptr);
    if (rc < 0) {
        error_ = "no stream information: " + AvError(rc);
        return false;
    }
    videoStream_ = av_find_best_stream(fmt_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (videoStream_ < 0) {
        error_ = "no picture in the video";
        return false;
    }
    AVStream* vs = fmt_->streams[videoStream_];
    const AVCodec* vc = avcodec_find_decoder(vs->codecpar->codec_id);
    if (!vc) {
        error_ = "unknown picture codec";
        return false;
    }
    video_ = avcodec_alloc_context3(vc);
    avcodec_parameters_to_context(video_, vs->codecpar);
    video_->thread_count = 2;
    if ((rc = avcodec_open2(video_, vc, nullptr)) < 0) {
        error_ = "cannot decode the pictures: " + AvError(rc);
        return false;
    }
    if (video_->width <= 0 || video_->height <= 0 || video_->width > kMaxSide || video_->height > kMaxSide) {
        error_ = "unusable picture size";
        return false;
    }
    info_.width = video_->width;
    info_.height = video_->height;
    AVRational rate = av_guess_frame_rate(fmt_, vs, nullptr);
    info_.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 30.0;
    // Next and Ended divide by the rate, so it must be positive. The negated test also catches
    // NaN.
    if (!(info_.frameRate > 0 && info_.frameRate <= 240)) info_.frameRate = 30.0;
    // In seconds. FrameTime subtracts it and Seek adds it back, so callers see a video that starts
    // at 0.
    startTime_ = fmt_->start_time != AV_NOPTS_VALUE ? static_cast<double>(fmt_->start_time) / AV_TIME_BASE : 0;
    if (fmt_->duration > 0) info_.duration = static_cast<double>(fmt_->duration) / AV_TIME_BASE;
    else if (vs->duration > 0) info_.duration = vs->duration * av_q2d(vs->time_base);
    // A length of a day or more, a negative one or NaN becomes 0 and is refused below.
    if (!(info_.duration >= 0 && info_.duration < 24 * 3600.0)) info_.duration = 0;
    // Takes the stream's own count when it is below a day at 240 pictures a second, otherwise
    // works it out: 12.5 seconds at 24 give 300.
    if (vs->nb_frames > 0 && vs->nb_frames < 24LL * 3600 * 240) info_.frameCount = vs->nb_frames;
    else info_.frameCount = static_cast<int64_t>(std::llround(info_.duration * info_.frameRate));
    if (info_.duration <= 0 || info_.frameCount <= 0) {
        // Every video we play has a length; a file without one is damaged
        // (read as some raw stream by the probe) and would play noise.
        error_ = "the video has no length";
        return false;
    }

    // Trouble with the sound does not fail the open; the video then plays silent. Past this block
    // audio_, swr_ and audioStream_ are either all set or all unset, which Next and DecodeSound
    // build on.
    if (audioRate > 0) {
        audioStream_ = av_find_best_stream(fmt_, AVMEDIA_TYPE_AUDIO, -1, videoStream_, nullptr, 0);
        if (audioStream_ >= 0) {
            AVStream* as = fmt_->streams[audioStream_];
            const AVCodec* ac = avcodec_find_decoder(as->codecpar->codec_id);
            if (ac) {
                audio_ = avcodec_alloc_context3(ac);
                avcodec_parameters_to_context(audio_, as->codecpar);
                if (avcodec_open2(audio_, ac, nullptr) < 0 || audio_->sample_rate <= 0 ||
                    audio_->ch_layout.nb_channels <= 0)
                    avcodec_free_context(&audio_);
            }
            if (audio_) {
                AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
                if (swr_alloc_set_opts2(&swr_, &stereo, AV_SAMPLE_FMT_FLT, audioRate, &audio_->ch_layout,
                                        audio_->sample_fmt, audio_->sample_rate, 0, nullptr) < 0 ||
                    swr_init(swr_) < 0) {
                    swr_free(&swr_);
                    avcodec_free_context(&audio_);
                }
            }
            if (!audio_) audioStream_ = -1;
        }
        audioRate_ = audioRate;
    }
    info_.hasAudio = audio_ != nullptr;
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    return true;
}

// Gives seconds from the start, or -1 when the frame has no timestamp. With a time base of 1/90000
// and a start of 1.5, a timestamp of 225000 is 2.5 - 1.5 = 1 second.
double VideoDecoder::FrameTime(AVFrame* frame, int streamIndex) const {
    int64_t pts = frame->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE) pts = frame->pts;
    if (pts == AV_NOPTS_VALUE) return -1;
    return pts * av_q2d(fmt_->streams[streamIndex]->time_base) - startTime_;
}

bool VideoDecoder::Convert(AVFrame* src, VideoFrame& out) {
    if (src->width != info_.width || src->height != info_.height) return false;  // a size change mid-stream
    sws_ = sws_getCachedContext(sws_, src->width, src->height, static_cast<AVPixelFormat>(src->format), info_.width,
                                info_.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws_) return false;
    out.width = info_.width;
    out.height = info_.height;
    out.pixels.resize(static_cast<size_t>(info_.width) * info_.height);
    uint8_t* dst[4] = {reinterpret_cast<uint8_t*>(out.pixels.data()), nullptr, nullptr, nullptr};
    // Four bytes a pixel and no padding: a width of 640 gives rows of 2560 bytes.
    int stride[4] = {info_.width * 4, 0, 0, 0};
    sws_scale(sws_, src->data, src->linesize, 0, src->height, dst, stride);
    return true;
}

void VideoDecoder::DecodeSound(AVFrame* frame, const SoundSink& sound) {
    if (!swr_ || frame->nb_samples <= 0) return;
    const int cap = swr_get_out_samples(swr_, frame->nb_samples);
    if (cap <= 0) return;
    soundBuffer_.resize(static_cast<size_t>(cap) * 2);
    uint8_t* out[1] = {reinterpret_cast<uint8_t*>(soundBuffer_.data())};
    const int n = swr_convert(swr_, out, cap, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    if (n <= 0) return;
    int skip = 0;
    if (audioSkipUntil_ >= 0) {
        // Sound before a seek's target is cut off where the target lies.
        const double t = FrameTime(frame, audioStream_);
        // At 48000 Hz, a block of 1024 that starts 1/64 second before the target loses 750 frames
        // and passes on 274. A block wholly before it is dropped and the cutoff stays; a block
        // without a time passes whole and ends the cutoff.
        if (t >= 0 && t < audioSkipUntil_) skip = std::min(n, static_cast<int>((audioSkipUntil_ - t) * audioRate_));
        if (skip < n) audioSkipUntil_ = -1;
    }
    if (sound && n > skip) sound(soundBuffer_.data() + static_cast<size_t>(skip) * 2, n - skip);
}

// Overwrites frame_, so it may run only while no picture is held there. Emptying the decoder after
// each packet keeps it ready for the next one.
void VideoDecoder::DrainSound(const SoundSink& sound) {
    while (avcodec_receive_frame(audio_, frame_) == 0) {
        DecodeSound(frame_, sound);
        av_frame_unref(frame_);
    }
}

VideoDecoder::Step VideoDecoder::Next(VideoFrame& out, const SoundSink& sound) {
    if (!fmt_ || !video_) return Step::Error;
    for (;;) {
        // A picture already decoded comes first.
        int rc = avcodec_receive_frame(video_, frame_);
        if (rc == 0) {
            const double t = FrameTime(frame_, videoStream_);
            // Half a picture of slack for timestamps that fall just short of the target. At 25
            // pictures a second and a target of 2.0, one at 1.96 is dropped (1.98 < 2.0) while
            // 1.99 is accepted.
            const double half = 0.5 / info_.frameRate;
            if (skipUntil_ >= 0 && t >= 0 && t + half < skipUntil_) {
                av_frame_unref(frame_);
                continue;
            }
            skipUntil_ = -1;
            out.time = std::max(0.0, t);
            lastPicture_ = out.time;
            out.index = static_cast<int64_t>(std::llround(out.time * info_.frameRate));
            const bool ok = Convert(frame_, out);
            av_frame_unref(frame_);
            if (!ok) {
                error_ = "the picture cannot be converted";
                return Step::Error;
            }
            return Step::Picture;
        }
        if (rc == AVERROR_EOF) return Ended();
        if (rc != AVERROR(EAGAIN)) {
            error_ = "picture decoding failed: " + AvError(rc);
            return Step::Error;
        }
        if (inputEnded_) return Ended();  // flushed and nothing more came
        rc = av_read_frame(fmt_, packet_);
        // Some inputs report the end with another error code, so the reader's end flag counts too.
        if (rc == AVERROR_EOF || (rc < 0 && avio_feof(fmt_->pb))) {
            // Everything is read: flush both decoders.
            inputEnded_ = true;
            avcodec_send_packet(video_, nullptr);
            if (audio_) {
                avcodec_send_packet(audio_, nullptr);
                DrainSound(sound);
            }
            // Goes back for the pictures the decoder was still holding; after them it answers
            // AVERROR_EOF.
            continue;
        }
        if (rc < 0) {
            error_ = "reading the video failed: " + AvError(rc);
            return Step::Error;
        }
        if (packet_->stream_index == videoStream_) {
            // A damaged packet is skipped; the player shows what it can. (The
            // decoder was emptied above, so it always takes the packet.)
            avcodec_send_packet(video_, packet_);
        } else if (packet_->stream_index == audioStream_ && audio_) {
            if (avcodec_send_packet(audio_, packet_) == 0) DrainSound(sound);
        }
        av_packet_unref(packet_);
    }
}

VideoDecoder::Step VideoDecoder::Ended() {
    // A file or stream that stops well before its own length was cut short
    // (a broken download, a dropped connection): that is an error, not the end.
    const double step = 1.0 / info_.frameRate;
    // At 25 pictures a second and a length of 10 seconds, a last picture before 9.63 counts as cut
    // short: three pictures and a quarter second are allowed for.
    if (info_.duration > 0 && lastPicture_ + 3 * step < info_.duration - 0.25) {
        error_ = "the video ends before its length";
        return Step::Error;
    }
    return Step::End;
}

bool VideoDecoder::Seek(double seconds) {
    if (!fmt_ || !video_) return false;
    seconds = std::clamp(seconds, 0.0, std::max(0.0, info_.duration));
    const auto ts = static_cast<int64_t>((seconds + startTime_) * AV_TIME_BASE);
    // The target is also the upper limit, so reading resumes at or before it, where decoding can
    // start, and Next drops the pictures in between.
    int rc = avformat_seek_file(fmt_, -1, INT64_MIN, ts, ts, AVSEEK_FLAG_BACKWARD);
    if (rc < 0) rc = av_seek_frame(fmt_, -1, ts, AVSEEK_FLAG_BACKWARD);
    if (rc < 0) {
        error_ = "seek failed: " + AvError(rc);
        return false;
    }
    // Drops what was decoded for the old place, and lets decoders that were flushed at the end
    // take packets again.
    avcodec_flush_buffers(video_);
    if (audio_) avcodec_flush_buffers(audio_);
    if (swr_) swr_init(swr_);
    inputEnded_ = false;
    skipUntil_ = seconds;
    audioSkipUntil_ = seconds;
    // Ended measures from here, so seeking close to the end without a further picture is not taken
    // for a cut file.
    lastPicture_ = seconds;
    return true;
}

}  // namespace Engine
