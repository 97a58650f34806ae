// trialsim-batch-plot: the drawing half of `trialsim-batch plot`, which
// starts it with the results file, the output directory and the format,
// already checked.

#include <iostream>

#include <unistd.h>

#include "batch/command.h"
#include "batch/plot_drawing.h"
#include "files/descriptor_stream.h"

int main(int argc, char** argv)
{
    using namespace trialsim;
    if (argc != 4) {
        std::cerr << "trialsim-batch-plot: started by 'trialsim-batch plot'; use that\n";
        return batch::exit_bad_input;
    }
    DescriptorStream out(STDOUT_FILENO);
    const int status = batch::draw_plot({argv[1], argv[2], argv[3]}, {out, std::cerr});
    return batch::close_standard_output(out, std::cerr, status);
}
