<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- English of the texts passed through tr(): one context per class, the Simplified Chinese source text as written in the code. -->
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>MoJuWizard</name>
    <message>
        <source>参数数据库已损坏，已移至%1。
已恢复其中可读取的参数，请检查设置。</source>
        <translation>The parameter database was damaged and moved to %1.
The parameters that could be read were recovered; please check the settings.</translation>
    </message>
    <message>
        <source>系统正在初始化，请稍后......</source>
        <translation>The system is initializing, please wait......</translation>
    </message>
    <message>
        <source>生产统计未启用
请前往高级参数设置</source>
        <translation>Production statistics are not enabled
please turn them on in the advanced parameters</translation>
    </message>
    <message>
        <source>温度波形图未启用
请前往高级参数设置</source>
        <translation>The temperature waveform is not enabled
please turn it on in the advanced parameters</translation>
    </message>
    <message>
        <source>数据还未加载完成..</source>
        <translation>The data is still loading..</translation>
    </message>
    <message>
        <source>手动设置开始检测</source>
        <translation>Start the detection manually</translation>
    </message>
    <message>
        <source>手动设置停止检测</source>
        <translation>Stop the detection manually</translation>
    </message>
    <message>
        <source>确定要停止检测吗？</source>
        <translation>Be sure to stop the detection?</translation>
    </message>
</context>
<context>
    <name>Plant</name>
    <message>
        <source>重启失败，数据库已重新打开</source>
        <translation>The restart failed, the databases are open again</translation>
    </message>
    <message>
        <source>程序重启失败，数据库已重新打开</source>
        <translation>The program restart failed, the databases are open again</translation>
    </message>
</context>
<context>
    <name>DottomDockWidget</name>
    <message>
        <source>重新取样</source>
        <translation>Resample</translation>
    </message>
    <message>
        <source>开始检测</source>
        <translation>Start Detection</translation>
    </message>
    <message>
        <source>停止检测</source>
        <translation>Stop Detection</translation>
    </message>
</context>
<context>
    <name>DottomDock_Describe_part1</name>
    <message>
        <source>周期%1秒</source>
        <translation>Cycle %1 s</translation>
    </message>
</context>
<context>
    <name>Main_MenuBtnWidget</name>
    <message>
        <source>系统参数</source>
        <translation>System parameters</translation>
    </message>
    <message>
        <source>区域设置</source>
        <translation>Area Settings</translation>
    </message>
    <message>
        <source>生产统计</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>温度波形图</source>
        <translation>Temperature waveform</translation>
    </message>
    <message>
        <source>模腔手动抓拍</source>
        <translation>Cavity snapshot</translation>
    </message>
    <message>
        <source>成品手动抓拍</source>
        <translation>Product snapshot</translation>
    </message>
</context>
<context>
    <name>CammerWidget</name>
    <message>
        <source>注意：温度检测算法最多有10个顶点！</source>
        <translation>Note: a temperature alarm area has at most 10 vertices!</translation>
    </message>
    <message>
        <source>相机%1，重连成功</source>
        <translation>Camera %1 reconnected</translation>
    </message>
    <message>
        <source>忽略区域文件保存失败：
%1</source>
        <translation>The ignore-area file could not be saved:
%1</translation>
    </message>
    <message>
        <source>缺陷检测</source>
        <translation>Defect</translation>
    </message>
    <message>
        <source>斑点检测</source>
        <translation>Spot detection</translation>
    </message>
    <message>
        <source>忽略区域</source>
        <translation>Ignore Area</translation>
    </message>
    <message>
        <source>目标定位</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>黑斑面积</source>
        <translation>Black area</translation>
    </message>
    <message>
        <source>白斑面积</source>
        <translation>White area</translation>
    </message>
    <message>
        <source>相似度</source>
        <translation>Similarity</translation>
    </message>
    <message>
        <source>白斑个数</source>
        <translation>White spots</translation>
    </message>
    <message>
        <source>温度报警</source>
        <translation>Temperature alarm</translation>
    </message>
    <message>
        <source>角度矫正</source>
        <translation>Angle correction</translation>
    </message>
</context>
<context>
    <name>CameraWgt_DataWidget_Title</name>
    <message>
        <source>相机%1</source>
        <translation>Camera %1</translation>
    </message>
    <message>
        <source>所有相机</source>
        <translation>All cameras</translation>
    </message>
    <message>
        <source>此相机未启用！</source>
        <translation>This camera is not enabled!</translation>
    </message>
    <message>
        <source>取样中</source>
        <translation>Resampling</translation>
    </message>
    <message>
        <source>停止中</source>
        <translation>Stopping</translation>
    </message>
    <message>
        <source>温度报警</source>
        <translation>Temperature alarm</translation>
    </message>
    <message>
        <source>检测中</source>
        <translation>Detecting</translation>
    </message>
    <message>
        <source>检测完</source>
        <translation>Detected</translation>
    </message>
    <message>
        <source>等待中</source>
        <translation>Waiting</translation>
    </message>
    <message>
        <source>成品</source>
        <translation>Prod</translation>
    </message>
    <message>
        <source>模腔</source>
        <translation>Mold</translation>
    </message>
    <message>
        <source>左成品</source>
        <translation>Left prod</translation>
    </message>
    <message>
        <source>左模腔</source>
        <translation>Left mold</translation>
    </message>
    <message>
        <source>右成品</source>
        <translation>Right prod</translation>
    </message>
    <message>
        <source>右模腔</source>
        <translation>Right mold</translation>
    </message>
    <message>
        <source>%1号相机 %2 %3</source>
        <translation>Cam %1 %2 %3</translation>
    </message>
    <message>
        <source>帧率 </source>
        <translation>FPS </translation>
    </message>
    <message>
        <source>NG数 </source>
        <translation>NG </translation>
    </message>
    <message>
        <source>总数 </source>
        <translation>Total </translation>
    </message>
</context>
<context>
    <name>CameraWgt_DataWidget_Title_SetROI</name>
    <message>
        <source>图片信息</source>
        <translation>Picture information</translation>
    </message>
    <message>
        <source>模板数 %1 / %2   %3</source>
        <translation>Templates %1 / %2   %3</translation>
    </message>
</context>
<context>
    <name>MultipleBtnGroup</name>
    <message>
        <source>相机%1</source>
        <translation>Camera %1</translation>
    </message>
    <message>
        <source>所有相机</source>
        <translation>All cameras</translation>
    </message>
</context>
<context>
    <name>CameraReportForm_Model</name>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>检测工具</source>
        <translation>Tool</translation>
    </message>
    <message>
        <source>下限</source>
        <translation>Lower limit</translation>
    </message>
    <message>
        <source>上限</source>
        <translation>Upper limit</translation>
    </message>
    <message>
        <source>检测值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>结果</source>
        <translation>Result</translation>
    </message>
</context>
<context>
    <name>TemperatureChartWidget</name>
    <message>
        <source>温度波形图</source>
        <translation>Temperature waveform</translation>
    </message>
    <message>
        <source>相机号</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>检测号</source>
        <translation>Detect</translation>
    </message>
    <message>
        <source>区域号</source>
        <translation>ROI</translation>
    </message>
    <message>
        <source>日期时间</source>
        <translation>Date and time</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>定时记录</source>
        <translation>Timed record</translation>
    </message>
    <message>
        <source>分钟</source>
        <translation>min</translation>
    </message>
    <message>
        <source>导出数据</source>
        <translation>Export data</translation>
    </message>
    <message>
        <source>数据加载中</source>
        <translation>Loading data</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>实时</source>
        <translation>Live</translation>
    </message>
    <message>
        <source>时间检索不能为空</source>
        <translation>The time range must not be empty</translation>
    </message>
    <message>
        <source>上一个导出任务未完成</source>
        <translation>The previous export has not finished</translation>
    </message>
    <message>
        <source>请先选择导出路径</source>
        <translation>Please choose the export folder first</translation>
    </message>
    <message>
        <source>确定是否导出</source>
        <translation>Export the data?</translation>
    </message>
    <message>
        <source>数据导出完成</source>
        <translation>Data export finished</translation>
    </message>
    <message>
        <source>以下日期的数据文件已损坏，无法读取：
%1</source>
        <translation>The data files of these days are damaged and could not be read:
%1</translation>
    </message>
    <message>
        <source>数据导出失败</source>
        <translation>Data export failed</translation>
    </message>
</context>
<context>
    <name>StatisticsWidget</name>
    <message>
        <source>生产统计</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>相机号</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>检测号</source>
        <translation>Detect</translation>
    </message>
    <message>
        <source>区域号</source>
        <translation>ROI</translation>
    </message>
    <message>
        <source>日期时间</source>
        <translation>Date and time</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>导出数据</source>
        <translation>Export data</translation>
    </message>
    <message>
        <source>数据加载中</source>
        <translation>Loading data</translation>
    </message>
    <message>
        <source>时间检索不能为空</source>
        <translation>The time range must not be empty</translation>
    </message>
    <message>
        <source>请先选择导出路径</source>
        <translation>Please choose the export folder first</translation>
    </message>
    <message>
        <source>确定是否导出</source>
        <translation>Export the data?</translation>
    </message>
    <message>
        <source>以下日期的数据文件已损坏，无法读取：
%1</source>
        <translation>The data files of these days are damaged and could not be read:
%1</translation>
    </message>
    <message>
        <source>上一个导出任务未完成</source>
        <translation>The previous export has not finished</translation>
    </message>
    <message>
        <source>数据导出失败</source>
        <translation>Data export failed</translation>
    </message>
</context>
<context>
    <name>mCustomPlot</name>
    <message>
        <source>相机:%1_%2_区域:%3</source>
        <translation>Camera:%1_%2_ROI:%3</translation>
    </message>
    <message>
        <source>成品检测</source>
        <translation>Prod detection</translation>
    </message>
    <message>
        <source>模腔检测</source>
        <translation>Mold detection</translation>
    </message>
    <message>
        <source>温度°C</source>
        <translation>Temperature °C</translation>
    </message>
    <message>
        <source>实时</source>
        <translation>Live</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>区域移动</source>
        <translation>Move area</translation>
    </message>
    <message>
        <source>区域放大</source>
        <translation>Zoom area</translation>
    </message>
    <message>
        <source>显示标签</source>
        <translation>Show labels</translation>
    </message>
    <message>
        <source>隐藏标签</source>
        <translation>Hide labels</translation>
    </message>
    <message>
        <source>相机:0_没有检测_区域:0</source>
        <translation>Camera:0_no detection_ROI:0</translation>
    </message>
    <message>
        <source>日期:%1
温度:%2</source>
        <translation>Date:%1
Temperature:%2</translation>
    </message>
</context>
<context>
    <name>CComp_DialogFrame</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>okbtn</name>
    <message>
        <source>确定</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>cancelbtn</name>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Warnbox</name>
    <message>
        <source>确定</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>警告提示</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>tipbox</name>
    <message>
        <source>确定</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
</context>
<context>
    <name>inputbox</name>
    <message>
        <source>输入框</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>请输入密码</source>
        <translation>Please enter the password</translation>
    </message>
</context>
<context>
    <name>_RollingTime</name>
    <message>
        <source>确定</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>RollingBoxY</name>
    <message>
        <source>时</source>
        <translation>h</translation>
    </message>
    <message>
        <source>分</source>
        <translation>min</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>s</translation>
    </message>
</context>
<context>
    <name>DateTimeWidget</name>
    <message>
        <source>开始日期</source>
        <translation>Start date</translation>
    </message>
    <message>
        <source>开始时间</source>
        <translation>Start time</translation>
    </message>
    <message>
        <source>结束日期</source>
        <translation>End date</translation>
    </message>
    <message>
        <source>结束时间</source>
        <translation>End time</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>日期检索错误!
是否重新检索</source>
        <translation>Wrong date range!
Choose again?</translation>
    </message>
</context>
<context>
    <name>FromTimeToTime</name>
    <message>
        <source>开始日期</source>
        <translation>Start date</translation>
    </message>
    <message>
        <source>结束日期</source>
        <translation>End date</translation>
    </message>
</context>
<context>
    <name>modifyTimeWidget</name>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>修改日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>修改时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>NumberKeyPad</name>
    <message>
        <source>退格</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>DrawROIWidget</name>
    <message>
        <source>参数保存失败，修改未生效！</source>
        <translation>Saving the parameters failed, the changes are not in effect!</translation>
    </message>
    <message>
        <source>%1号相机：%2</source>
        <translation>Camera %1: %2</translation>
    </message>
    <message>
        <source>参数数据库PARAM.db未打开</source>
        <translation>the parameter database PARAM.db is not open</translation>
    </message>
    <message>
        <source>参数数据库PARAM.db写入失败</source>
        <translation>writing the parameter database PARAM.db failed</translation>
    </message>
    <message>
        <source>完成设定</source>
        <translation>Finish setting</translation>
    </message>
    <message>
        <source>模板</source>
        <translation>Template</translation>
    </message>
    <message>
        <source>实时画面</source>
        <translation>Live Image</translation>
    </message>
    <message>
        <source>最近NG图</source>
        <translation>Recent NG</translation>
    </message>
    <message>
        <source>OK图片记录</source>
        <translation>OK Records</translation>
    </message>
    <message>
        <source>NG图片记录</source>
        <translation>NG Records</translation>
    </message>
    <message>
        <source>%1 号相机</source>
        <translation>Camera %1</translation>
    </message>
    <message>
        <source>全部相机</source>
        <translation>All cameras</translation>
    </message>
    <message>
        <source>检测</source>
        <translation> detection</translation>
    </message>
    <message>
        <source>成品</source>
        <translation>Prod</translation>
    </message>
    <message>
        <source>模腔</source>
        <translation>Mold</translation>
    </message>
    <message>
        <source>左成品</source>
        <translation>Left prod</translation>
    </message>
    <message>
        <source>左模腔</source>
        <translation>Left mold</translation>
    </message>
    <message>
        <source>右成品</source>
        <translation>Right prod</translation>
    </message>
    <message>
        <source>右模腔</source>
        <translation>Right mold</translation>
    </message>
    <message>
        <source>查看模板</source>
        <translation>View Template</translation>
    </message>
    <message>
        <source>增减区域</source>
        <translation>Edit areas</translation>
    </message>
    <message>
        <source>不检测此模</source>
        <translation>Skip this mould</translation>
    </message>
    <message>
        <source>画矩形</source>
        <translation>Draw Rectangle</translation>
    </message>
    <message>
        <source>上一张图片</source>
        <translation>Previous Picture</translation>
    </message>
    <message>
        <source>添加为模板</source>
        <translation>Add as template</translation>
    </message>
    <message>
        <source>画圆形</source>
        <translation>Draw Circle</translation>
    </message>
    <message>
        <source>下一张图片</source>
        <translation>Next Picture</translation>
    </message>
    <message>
        <source>画多边形</source>
        <translation>Draw Polygon</translation>
    </message>
    <message>
        <source>删除当前模板</source>
        <translation>Delete template</translation>
    </message>
    <message>
        <source>画手势区域</source>
        <translation>Draw freehand</translation>
    </message>
    <message>
        <source>复制当前区域</source>
        <translation>Copy area</translation>
    </message>
    <message>
        <source>删除选中区域</source>
        <translation>Delete selected</translation>
    </message>
    <message>
        <source>重新检测</source>
        <translation>Check again</translation>
    </message>
    <message>
        <source>删除全部区域</source>
        <translation>Delete all areas</translation>
    </message>
    <message>
        <source>实时↔模板</source>
        <translation>Live ↔ Template</translation>
    </message>
    <message>
        <source>此相机未启用</source>
        <translation>This camera is not enabled</translation>
    </message>
    <message>
        <source>OK记录共%1张图片 当前为第%2张 %3</source>
        <translation>OK records: %1 pictures, showing number %2 %3</translation>
    </message>
    <message>
        <source>NG记录共%1张图片 当前为第%2张 %3</source>
        <translation>NG records: %1 pictures, showing number %2 %3</translation>
    </message>
    <message>
        <source>OK记录共0张图片</source>
        <translation>OK records: no picture</translation>
    </message>
    <message>
        <source>NG记录共0张图片</source>
        <translation>NG records: no picture</translation>
    </message>
    <message>
        <source>缺陷检测</source>
        <translation>Defect</translation>
    </message>
    <message>
        <source>角度矫正</source>
        <translation>Angle correction</translation>
    </message>
    <message>
        <source>是否保存参数的修改？</source>
        <translation>Save the parameter changes?</translation>
    </message>
</context>
<context>
    <name>ImagePickForm_Source</name>
    <message>
        <source>模板</source>
        <translation>Template</translation>
    </message>
    <message>
        <source>实时画面</source>
        <translation>Live Image</translation>
    </message>
    <message>
        <source>最近NG</source>
        <translation>Recent NG</translation>
    </message>
    <message>
        <source>OK记录</source>
        <translation>OK Record</translation>
    </message>
    <message>
        <source>NG记录</source>
        <translation>NG Record</translation>
    </message>
    <message>
        <source>%1号相机</source>
        <translation>Camera %1</translation>
    </message>
    <message>
        <source>全部相机</source>
        <translation>All cameras</translation>
    </message>
    <message>
        <source>左成品</source>
        <translation>Left prod</translation>
    </message>
    <message>
        <source>左模腔</source>
        <translation>Left mold</translation>
    </message>
    <message>
        <source>右成品</source>
        <translation>Right prod</translation>
    </message>
    <message>
        <source>右模腔</source>
        <translation>Right mold</translation>
    </message>
    <message>
        <source>检测</source>
        <translation> detection</translation>
    </message>
    <message>
        <source>成品检测</source>
        <translation>Prod detection</translation>
    </message>
    <message>
        <source>模腔检测</source>
        <translation>Mold detection</translation>
    </message>
    <message>
        <source>·图片类型</source>
        <translation>·Picture type</translation>
    </message>
    <message>
        <source>·相机</source>
        <translation>·Camera</translation>
    </message>
    <message>
        <source>·检测类型</source>
        <translation>·Detection type</translation>
    </message>
</context>
<context>
    <name>SystemParamDialog</name>
    <message>
        <source>模具选择</source>
        <translation>Mould side</translation>
    </message>
    <message>
        <source>参数设置</source>
        <translation>Parameter Settings</translation>
    </message>
    <message>
        <source>系统参数</source>
        <translation>System parameters</translation>
    </message>
    <message>
        <source>相机参数</source>
        <translation>Camera parameters</translation>
    </message>
    <message>
        <source>输入输出</source>
        <translation>Inputs and outputs</translation>
    </message>
    <message>
        <source>高级参数</source>
        <translation>Advanced parameters</translation>
    </message>
    <message>
        <source>操作记录</source>
        <translation>Operator log</translation>
    </message>
    <message>
        <source>所有相机均未启用，请重新确认要启用的相机</source>
        <translation>No camera is enabled, please choose the cameras to enable</translation>
    </message>
    <message>
        <source>角度矫正</source>
        <translation>Angle correction</translation>
    </message>
</context>
<context>
    <name>SystemParamWidget</name>
    <message>
        <source>延时参数</source>
        <translation>Delay</translation>
    </message>
    <message>
        <source>成品延時</source>
        <translation>Product delay</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>s</translation>
    </message>
    <message>
        <source>模腔延时</source>
        <translation>Cavity delay</translation>
    </message>
    <message>
        <source>一次延时</source>
        <translation>1st delay</translation>
    </message>
    <message>
        <source>二次延时</source>
        <translation>2nd delay</translation>
    </message>
    <message>
        <source>NG时自动重检次数</source>
        <translation>Re-checks after NG</translation>
    </message>
    <message>
        <source>模腔重检</source>
        <translation>Cavity re-check</translation>
    </message>
    <message>
        <source>功能设置</source>
        <translation>Function Settings</translation>
    </message>
    <message>
        <source>过滤尺寸</source>
        <translation>Filter size</translation>
    </message>
    <message>
        <source>报警面积</source>
        <translation>Area</translation>
    </message>
    <message>
        <source>参数开关</source>
        <translation>Switches</translation>
    </message>
    <message>
        <source>启用成品检测</source>
        <translation>Enable product detection</translation>
    </message>
    <message>
        <source>半自动</source>
        <translation>Semiauto</translation>
    </message>
    <message>
        <source>运动矫正</source>
        <translation>Motion correction</translation>
    </message>
    <message>
        <source>模腔参数同步成品参数</source>
        <translation>Cavity follows product</translation>
    </message>
    <message>
        <source>启用密码保护</source>
        <translation>Enable password</translation>
    </message>
    <message>
        <source>模板自动更新</source>
        <translation>Template auto update</translation>
    </message>
    <message>
        <source>参数管理</source>
        <translation>Parameter management</translation>
    </message>
    <message>
        <source>计数清零</source>
        <translation>Reset counts</translation>
    </message>
    <message>
        <source>清零</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>系统语言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>电源管理</source>
        <translation>Power</translation>
    </message>
    <message>
        <source>关闭电源</source>
        <translation>Shut down</translation>
    </message>
    <message>
        <source>确定要清零计数吗？</source>
        <translation>Are you sure you want to clear the count?</translation>
    </message>
    <message>
        <source>检测计数已被清零</source>
        <translation>The count has been cleared</translation>
    </message>
</context>
<context>
    <name>CameraParamWidget</name>
    <message>
        <source>Gamma</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <source>%1 号相机</source>
        <translation>Camera %1</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>Enable</translation>
    </message>
    <message>
        <source>发射率</source>
        <translation>Emissivity</translation>
    </message>
    <message>
        <source>曝光时间</source>
        <translation>Exposure</translation>
    </message>
    <message>
        <source>反射温度</source>
        <translation>Reflected temperature</translation>
    </message>
    <message>
        <source>增益调节</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>大气温度</source>
        <translation>Air temperature</translation>
    </message>
    <message>
        <source>清晰度</source>
        <translation>Clarity</translation>
    </message>
    <message>
        <source>温度范围</source>
        <translation>Temperature range</translation>
    </message>
    <message>
        <source>真实度</source>
        <translation>Truth</translation>
    </message>
    <message>
        <source>目标距离</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>排序</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>参数开关</source>
        <translation>Switches</translation>
    </message>
    <message>
        <source>水平镜像</source>
        <translation>Mirror horizontally</translation>
    </message>
    <message>
        <source>垂直镜像</source>
        <translation>Mirror vertically</translation>
    </message>
    <message>
        <source>连续采集定时检测</source>
        <translation>Continuous collection and timed detection</translation>
    </message>
    <message>
        <source>恢复默认</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>一键曝光</source>
        <translation>Auto exposure</translation>
    </message>
</context>
<context>
    <name>InputOutputParamWidget</name>
    <message>
        <source>报警时长</source>
        <translation>Alarm time</translation>
    </message>
    <message>
        <source>参数开关</source>
        <translation>Switches</translation>
    </message>
    <message>
        <source>检测信号分离</source>
        <translation>Separate detection signals</translation>
    </message>
    <message>
        <source>温度检测报警不停机</source>
        <translation>No stop on temperature alarm</translation>
    </message>
    <message>
        <source>参数调整</source>
        <translation>Parameter adjustment</translation>
    </message>
    <message>
        <source>系统功能</source>
        <translation>Machine type</translation>
    </message>
    <message>
        <source>  标准</source>
        <translation>  Standard</translation>
    </message>
    <message>
        <source> 双色机</source>
        <translation> Two-color</translation>
    </message>
    <message>
        <source> 转盘机</source>
        <translation> Turntable</translation>
    </message>
    <message>
        <source>通讯端口</source>
        <translation>Serial port</translation>
    </message>
</context>
<context>
    <name>AdvanceParamWidget</name>
    <message>
        <source>旧密码</source>
        <translation>Old password</translation>
    </message>
    <message>
        <source>原密码错误，请重新输入！</source>
        <translation>The old password is wrong,
 please input again!</translation>
    </message>
    <message>
        <source>
但U盘未能卸载，请稍后再拔出！</source>
        <translation>
but the U disk was not released, wait before removing it!</translation>
    </message>
    <message>
        <source>
但部分原始图片未能清除！</source>
        <translation>
but some raw captures could not be removed!</translation>
    </message>
    <message>
        <source>导出失败！本机数据未删除。</source>
        <translation>Export failed! No data was deleted here.</translation>
    </message>
    <message>
        <source>请选择U盘上的更新包（.tar.gz、.tar.xz 或 .rar）！</source>
        <translation>Please choose an update package on the U disk (.tar.gz, .tar.xz or .rar)!</translation>
    </message>
    <message>
        <source>更新包复制失败！</source>
        <translation>The update package could not be copied!</translation>
    </message>
    <message>
        <source>参数组</source>
        <translation>Parameter Group</translation>
    </message>
    <message>
        <source>参数编辑</source>
        <translation>Parameter editing</translation>
    </message>
    <message>
        <source>参数开关</source>
        <translation>Switches</translation>
    </message>
    <message>
        <source>新密码</source>
        <translation>New password</translation>
    </message>
    <message>
        <source>确认密码</source>
        <translation>Confirm password</translation>
    </message>
    <message>
        <source>选择投影数据文件目录</source>
        <translation>Choose the update file</translation>
    </message>
    <message>
        <source>导出失败：%1
本机数据未删除。</source>
        <translation>Export failed: %1
No data was removed from this panel.</translation>
    </message>
    <message>
        <source>U盘已满，导出需要%1。
导出失败！本机数据未删除。</source>
        <translation>The USB disk is full: the export needs %1.
Export failed! No data was removed from this panel.</translation>
    </message>
    <message>
        <source>U盘已满：导出需要%1，U盘只有%2可用。
导出失败！本机数据未删除。</source>
        <translation>The USB disk is full: the export needs %1, the disk has only %2 free.
Export failed! No data was removed from this panel.</translation>
    </message>
</context>
<context>
    <name>WizardParaWidget</name>
    <message>
        <source>角度矫正</source>
        <translation>Angle correction</translation>
    </message>
    <message>
        <source>IO命名</source>
        <translation>IO names</translation>
    </message>
    <message>
        <source>旧密码：</source>
        <translation>Old:</translation>
    </message>
    <message>
        <source>报警时长</source>
        <translation>Alarm time</translation>
    </message>
    <message>
        <source>温度检测报警不停机</source>
        <translation>No stop on temperature alarm</translation>
    </message>
    <message>
        <source>选择投影数据文件目录</source>
        <translation>Choose the update file</translation>
    </message>
</context>
<context>
    <name>WidgetChangeCamera</name>
    <message>
        <source>相机排序</source>
        <translation>Camera order</translation>
    </message>
</context>
<context>
    <name>VersionDownloadDialog</name>
    <message>
        <source>上一页</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>下一页</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>版本库</source>
        <translation>Version library</translation>
    </message>
    <message>
        <source>网络异常无法访问</source>
        <translation>Network error, the server cannot be reached</translation>
    </message>
    <message>
        <source>是否开始下载该版本?</source>
        <translation>Download this version?</translation>
    </message>
    <message>
        <source>下载中...</source>
        <translation>Downloading...</translation>
    </message>
    <message>
        <source>下载成功
重启后自动更新</source>
        <translation>Download finished
the update is installed at the next start</translation>
    </message>
    <message>
        <source>下载失败</source>
        <translation>Download failed</translation>
    </message>
</context>
<context>
    <name>v_SelectBox</name>
    <message>
        <source>确定</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>EditDateTime</name>
    <message>
        <source>系统时间设置失败！</source>
        <translation>The system time could not be set!</translation>
    </message>
</context>
<context>
    <name>ParameterGroupWidget</name>
    <message>
        <source>备份</source>
        <translation>Backup</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>参数组名称无效，请重新输入！</source>
        <translation>The parameter group name is not allowed, please type another!</translation>
    </message>
    <message>
        <source>参数组备份失败！</source>
        <translation>The parameter group could not be backed up!</translation>
    </message>
    <message>
        <source>参数组删除失败！</source>
        <translation>The parameter group could not be deleted!</translation>
    </message>
    <message>
        <source>参数组还原失败，未重启</source>
        <translation>The parameter group could not be restored, no restart</translation>
    </message>
    <message>
        <source>出厂参数组%1不能删除！
恢复出厂设置和首次启动需要它。</source>
        <translation>The factory parameter group %1 cannot be deleted!
The factory restore and a first start need it.</translation>
    </message>
    <message>
        <source>参数组%1正在使用，不能删除！
请先还原其他参数组。</source>
        <translation>The parameter group %1 is in use and cannot be deleted!
Restore another group first.</translation>
    </message>
</context>
<context>
    <name>VersionDownloadDialog</name>
    <message>
        <source>此更新包没有校验值，需要服务级别权限才能下载</source>
        <translation>This package has no checksum; downloading it needs the service level</translation>
    </message>
    <message>
        <source>此更新包未经校验，确定要下载？</source>
        <translation>This package is not verified. Download it anyway?</translation>
    </message>
</context>
<context>
    <name>VersionDownloadDialog</name>
    <message>
        <source>无法读取校验值</source>
        <translation>The checksum cannot be read</translation>
    </message>
    <message>
        <source>网络异常</source>
        <translation>Network failure</translation>
    </message>
    <message>
        <source>更新包过大</source>
        <translation>The package is too large</translation>
    </message>
    <message>
        <source>磁盘空间不足</source>
        <translation>Not enough disk space</translation>
    </message>
    <message>
        <source>校验值不符</source>
        <translation>The package does not match its checksum</translation>
    </message>
    <message>
        <source>更新包已损坏</source>
        <translation>The package is damaged</translation>
    </message>
    <message>
        <source>更新包含有不安全的路径</source>
        <translation>The package holds unsafe paths</translation>
    </message>
    <message>
        <source>备份失败</source>
        <translation>The backup failed</translation>
    </message>
    <message>
        <source>无法写入更新文件</source>
        <translation>The update file cannot be written</translation>
    </message>
</context>
<context>
    <name>AdvanceParamWidget</name>
    <message>
        <source>此更新包旁没有校验值（.sha256），确定要更新？</source>
        <translation>This package has no checksum (.sha256) beside it. Update anyway?</translation>
    </message>
    <message>
        <source>更新包的校验值无法读取，未更新！</source>
        <translation>The checksum of the package cannot be read, not updated!</translation>
    </message>
    <message>
        <source>更新包与校验值不符，未更新！</source>
        <translation>The package does not match its checksum, not updated!</translation>
    </message>
    <message>
        <source>更新包已损坏，未更新！</source>
        <translation>The package is damaged, not updated!</translation>
    </message>
    <message>
        <source>更新包含有不安全的路径，未更新！</source>
        <translation>The package holds unsafe paths, not updated!</translation>
    </message>
</context>
<context>
    <name>UsbFileChooser</name>
    <message>
        <source>位置：</source>
        <translation>Look in:</translation>
    </message>
    <message>
        <source>文件名：</source>
        <translation>File name:</translation>
    </message>
    <message>
        <source>文件类型：</source>
        <translation>Files of type:</translation>
    </message>
    <message>
        <source>选择</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>上一级</source>
        <translation>Up</translation>
    </message>
</context>
<context>
    <name>HardwareConfigurationWidget</name>
    <message>
        <source>conf.txt 太大，其余内容未显示</source>
        <translation>conf.txt is too large; the rest is not shown</translation>
    </message>
</context>
<context>
    <name>ModbusCommands</name>
    <message>
        <source>参数组%1已在使用中</source>
        <translation>Parameter group %1 is already in use</translation>
    </message>
    <message>
        <source>参数组%1不存在，未切换</source>
        <translation>Parameter group %1 does not exist, not switched</translation>
    </message>
    <message>
        <source>参数组%1无法复制，未切换</source>
        <translation>Parameter group %1 could not be copied, not switched</translation>
    </message>
    <message>
        <source>参数组%1无法换入，未切换</source>
        <translation>Parameter group %1 could not be moved in, not switched</translation>
    </message>
    <message>
        <source>参数组%1仅部分恢复，未重启</source>
        <translation>Parameter group %1 only partly restored, not restarted</translation>
    </message>
    <message>
        <source>前一分钟内另有%1条相同记录未写入：%2</source>
        <translation>%1 more identical lines of the last minute not written: %2</translation>
    </message>
</context>
<context>
    <name>RecordWidget</name>
    <message>
        <source>今天的操作记录无法打开</source>
        <translation>Today's operation record cannot be opened</translation>
    </message>
    <message>
        <source>%1 的操作记录无法读取</source>
        <translation>The operation record of %1 cannot be read</translation>
    </message>
</context>
<context>
    <name>SettingsMaintenance</name>
    <message>
        <source>系统参数保存失败</source>
        <translation>Saving the system parameters failed</translation>
    </message>
    <message>
        <source>系统参数保存失败！</source>
        <translation>Saving the system parameters failed!</translation>
    </message>
    <message>
        <source>系统时间修改失败！</source>
        <translation>The system time could not be set!</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>重启失败，数据库已重新打开</source>
        <translation>The restart failed, the databases are open again</translation>
    </message>
    <message>
        <source>关机失败，数据库已重新打开</source>
        <translation>The power-off failed, the databases are open again</translation>
    </message>
</context>
<context>
    <name>ResultExporter</name>
    <message>
        <source>cannot create the output folder %1</source>
        <translation>cannot create the output folder %1</translation>
    </message>
    <message>
        <source>the exporter %1 does not start: %2</source>
        <translation>the exporter %1 does not start: %2</translation>
    </message>
    <message>
        <source>the exporter did not finish in time</source>
        <translation>the exporter did not finish in time</translation>
    </message>
    <message>
        <source>the exporter ended with code %1</source>
        <translation>the exporter ended with code %1</translation>
    </message>
    <message>
        <source>the exporter stopped abnormally</source>
        <translation>the exporter stopped abnormally</translation>
    </message>
</context>
<context>
    <name>ResultScreenFrame</name>
    <message>
        <source>选择导出文件夹</source>
        <translation>Choose the export folder</translation>
    </message>
</context>
</TS>
