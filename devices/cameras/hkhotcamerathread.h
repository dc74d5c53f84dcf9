// The network thermal camera's polling thread: it turns the newest decoded YV12 picture into the
// frame the camera view pulls, so the player's own thread only copies pictures.
#pragma once

#include <QThread>

#include <atomic>

class HikIRCamera;

class HKHotCameraThread : public QThread
{
    Q_OBJECT
public:
    // The camera is the thread's Qt parent and the owner of the buffers it converts.
    explicit HKHotCameraThread(HikIRCamera *camera);
    ~HKHotCameraThread() override;

    // The loop goes on while set; the camera sets it before start and clears it to end the loop.
    std::atomic<bool> running{false};

protected:
    void run() override;

private:
    // Converts the waiting picture, if any, into the camera's frame.
    void ConvertPicture();

    HikIRCamera *camera_;
};
