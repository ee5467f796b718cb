* ZELTAN ranking model: weight factors.
* This file is the weight model of the multi-criteria analysis for the modelling system that
* is built with ZELTAN (the executable "gams" of the build's modelsys folder). That program
* reads the analysis files of the input folder, scores every scenario by the weighted sum of
* its normalised indicator values and writes the ranking file zeltanMA.txt.
* The method is described in modelsys/README.md of the source tree.
