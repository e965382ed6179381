// MEX gateway of cofil_wiener_video: the video Wiener stage.
#include "video_gateway.h"
#include "video_routines.h"

namespace cv = cofil::video;

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  cv::run_video_gateway(nlhs, plhs, nrhs, prhs, cv::kWienerVideoPositions, cv::select_wiener_video,
                        cv::run_wiener_video_variant);
}
