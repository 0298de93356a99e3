<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>mapedit::AboutDialog</name>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Map Editor, version 1.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tile, object, light and door editing for the game&apos;s maps.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reads the game&apos;s image libraries; writes .map files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mapedit::CellInspectorDock</name>
    <message>
        <source>Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Middle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Animation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Light</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Door</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cell Inspector</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mapedit::CellMoveWindow</name>
    <message>
        <source>Move</source>
        <translation>Cell Move</translation>
    </message>
    <message>
        <source>Old Coords</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>New Coords</source>
        <translation>Rows Down</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insertion</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mapedit::CommandLine</name>
    <message>
        <source>Tile map editor. Image libraries are read from the working folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read the image libraries from DIR, which becomes the working folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interface language, remembered: en for English, default for the editor&apos;s own texts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A map to open at start (.map).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No such folder: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown language: %1 (one of: %2)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mapedit::CoreText</name>
    <message>
        <source>文件以被更新，是否保存?</source>
        <translation>The map has changed. Save it?</translation>
    </message>
    <message>
        <source>转换完成!!</source>
        <translation>Conversion done.</translation>
    </message>
    <message>
        <source>未命名</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>未保存</source>
        <translation>Unsaved</translation>
    </message>
    <message>
        <source>地图大小（最大支持 999 x 999）</source>
        <translation>Map size: 999 x 999 at most</translation>
    </message>
    <message>
        <source>작업중인 맵을 저장하시겠습니까?</source>
        <translation>Save the map being edited?</translation>
    </message>
    <message>
        <source>취소 되었습니다</source>
        <translation>Cancelled.</translation>
    </message>
    <message>
        <source>먼저 Segment Project를 저장하십시오</source>
        <translation>Save the segment project first.</translation>
    </message>
    <message>
        <source>Use Segment Tool</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Untitled.map</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未保存%1</source>
        <translation>Unsaved %1</translation>
    </message>
    <message>
        <source>%1 文件不存在.</source>
        <translation>%1: file not found.</translation>
    </message>
</context>
<context>
    <name>mapedit::DoorDialog</name>
    <message>
        <source>FrmDoorDlg</source>
        <translation>Door</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Core</translation>
    </message>
    <message>
        <source>Index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok(&amp;O)</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>mapedit::GuiHost</name>
    <message>
        <source>Map(*.map)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Batch Convert(Old)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Segment Project(*.mp)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mapedit::HistoryDock</name>
    <message>
        <source>History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>#</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tool</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The memory the history may hold; the oldest entries go first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Budget:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back to %1 · %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 entries in %2; the copy of the map the history compares with: %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mapedit::KeysHelpWindow</name>
    <message>
        <source>Where</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keys and mouse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What it does</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keys and Mouse</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mapedit::Language</name>
    <message>
        <source>Default (中文 / 한국어 / English)</source>
        <translation>Default (Chinese / Korean / English)</translation>
    </message>
    <message>
        <source>English</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The editor speaks the chosen language from its next start.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mapedit::LibraryFolder</name>
    <message>
        <source>No image library was found in %1.

The editor looks there for %2 and objects10.orb onwards, each with its index (.orx).

Choose the folder that holds them with Options &gt; Library Folder… (used from the next start), or start the editor with --libraries DIR.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Library Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The editor reads its image libraries from %1 from its next start.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mapedit::LightDialog</name>
    <message>
        <source>광원 값 설정하기 (0 = 삭제)</source>
        <translation>Light (0 = remove)</translation>
    </message>
    <message>
        <source>Light Value (0..4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 确定</source>
        <translation> OK</translation>
    </message>
</context>
<context>
    <name>mapedit::MainWindow</name>
    <message>
        <source>Big Tile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object Tile Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Small Tile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Light Effect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update Door</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backround Tile</source>
        <translation>Background Tile</translation>
    </message>
    <message>
        <source>Middle Tile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Objects</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attrib Marks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Area</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Block</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attrib</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Map Editor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Obj Editor(&amp;O)</source>
        <translation>Object &amp;Editor</translation>
    </message>
    <message>
        <source>Object Editor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options(&amp;Q)</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>View Normal Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Library Folder…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>About(&amp;A)</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>File(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>Edit(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Edited</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Segment Map</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open(&amp;O)</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>Open Old Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save As</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Batch Convert(Old)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save To BMP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recent files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Palette(&amp;P)</source>
        <translation>&amp;Palette</translation>
    </message>
    <message>
        <source>Tile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tile Detail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tools(&amp;T)</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>Map Scroll</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cell Move</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>z</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Z</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Picture…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keys and Mouse</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mapedit::MapSizeDialog</name>
    <message>
        <source>Size</source>
        <translation>Map Size</translation>
    </message>
    <message>
        <source>地图大小（最大支持 999 x 999）：</source>
        <translation>Map size (999 x 999 at most):</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>mapedit::ObjectBrowserWindow</name>
    <message>
        <source>Objects</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mapedit::ObjectEditorWindow</name>
    <message>
        <source>Obj</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Door</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Light</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MFR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MBK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Tile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Idx:</source>
        <translation>Index:</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>动画效果</source>
        <translation>Animation</translation>
    </message>
    <message>
        <source>阴影效果</source>
        <translation>Shadow</translation>
    </message>
    <message>
        <source>默认数据</source>
        <translation>Default Data</translation>
    </message>
    <message>
        <source>显示标识</source>
        <translation>Show Marks</translation>
    </message>
    <message>
        <source>显示坐标</source>
        <translation>Show Coordinates</translation>
    </message>
    <message>
        <source>标识(0-4)</source>
        <translation>Light (0-4)</translation>
    </message>
    <message>
        <source>门的种类</source>
        <translation>Door Kind</translation>
    </message>
    <message>
        <source>门的代码</source>
        <translation>Door Code</translation>
    </message>
    <message>
        <source>Door Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Editor</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mapedit::ObjectSetPaletteWindow</name>
    <message>
        <source>ObjectSet</source>
        <translation>Object Set</translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mapedit::OverviewDock</name>
    <message>
        <source>Overview</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mapedit::PictureExport</name>
    <message>
        <source>Export Picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Writing %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mapedit::RecoveryDialog</name>
    <message>
        <source>(damaged copy) %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Segment window %1 at column %2, row %3 of %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Untitled map (%1 x %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The editor did not end normally last time. These maps had unsaved changes.
A restored map opens unsaved; your files change only when you save it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Map</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discard All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Later</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recover unsaved maps</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mapedit::ScrollMapDialog</name>
    <message>
        <source>ScrollMap</source>
        <translation>Map Scroll</translation>
    </message>
    <message>
        <source>Enter Coords:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ref X:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ref Y:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>mapedit::SegmentWindow</name>
    <message>
        <source>Segments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>识别号</source>
        <translation>Identifier</translation>
    </message>
    <message>
        <source>列数目</source>
        <translation>Columns</translation>
    </message>
    <message>
        <source>行数目</source>
        <translation>Rows</translation>
    </message>
    <message>
        <source>新建</source>
        <translation>New</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>进行编辑</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>保存编辑方案</source>
        <translation>Save Segments</translation>
    </message>
    <message>
        <source>取消数据编辑</source>
        <translation>Stop Editing</translation>
    </message>
</context>
<context>
    <name>mapedit::SmallTilePalette</name>
    <message>
        <source>Small Tile</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mapedit::TileDetailPalette</name>
    <message>
        <source>Tile Detail</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mapedit::TilePalette</name>
    <message>
        <source>Tile</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mapedit::ToolHints</name>
    <message>
        <source>Area</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Big Tile and Small Tile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>left click</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>paints a 4 x 4 patch of the Tile palette&apos;s set (Small Tile target: a patch of the small set) with fitted edges</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl-drag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>paints along the path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Block</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Big Tile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>puts the Tile Detail picture on the 2 x 2 slot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt-click</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>clears the slot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl- or Alt-drag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>repeats along the path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fills the joined centre pieces (or empty slots) with the Tile palette&apos;s set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>floods the background mark over the unmarked cells, up to marked ones</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>right click</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the same with the front mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attrib</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>every draw target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>left click or drag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sets the background mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>right click or drag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sets the front mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>clears the mark instead</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shift</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a 5 x 5 brush</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>any click, left-drag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>removes the object, its animation and door</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3 x 3 cells, background marks too</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>21 x 21 cells</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the middle tile instead of the object</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>z</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smaller view (zoom steps down to 100:5); Ctrl+wheel towards you does it about the mouse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Z</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Larger view (zoom steps up to 100:100); Ctrl+wheel away from you does it about the mouse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Segment editing: move the segment window one segment left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Segment editing: move the segment window one segment right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Segment editing: move the segment window one segment up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Segment editing: move the segment window one segment down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About the editor; F1 shows the keys and the mouse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leave the editor (Ctrl+Q); unsaved changes are asked about first</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Draw targets (modes Area, Block, Fill, Limit)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tools &gt; Big Tile, or a click in Tile / Tile Detail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Area, Block and Fill paint big tiles, Limit floods marks (see the modes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tools &gt; Small Tile, or a click in Small Tile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>only Area paints small tiles; Erase with Alt removes them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object: left click</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>puts the picture chosen in the Objects palette on the cell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object: Alt + left click</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>removes the cell&apos;s object (its front mark stays)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object: Ctrl + left click</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>puts the picture and flips the cell&apos;s front mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object Tile Set: left click</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stamps the Object Set palette&apos;s set with its origin on the cell; a beep, and nothing changed, when one of its objects would land on an object</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Light Effect: left click</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>asks for the cell&apos;s light value (0 to 4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Light Effect: Alt + left click</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the same, only on a cell that has a light (a beep otherwise)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update Door: left click</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>asks for the door&apos;s number, core flag and offset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>right or middle button</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nothing (only Erase, Attrib and Limit use them)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Map view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Z, Ctrl+F11</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>undo: the map as it was before the last edit that took a snapshot (one step; Erase and Attrib take none)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>repaint the whole map</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wheel, Shift+wheel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>scroll up and down, sideways</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+wheel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zoom about the mouse, as &quot;z&quot; and &quot;Z&quot; do</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>arrow keys, Page Up/Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>scroll the view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mouse move</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the cell under the mouse in the status bar and the Cell Inspector</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Menus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tile palette</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>click</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the set that Area and Fill paint; the draw target becomes Big Tile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>flags or unflags the set (&quot;#&quot;, kept in Tile.atr)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>repaint the map</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tile Detail palette</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the picture Block puts; switches to Block on big tiles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Small Tile palette</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the set Area paints on the Small Tile target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Objects palette</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the picture the Object target puts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object Set palette</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the set the Object Tile Set target stamps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>double click, Enter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>edit the set in the Editor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Insert, Shift+Insert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>copy the set, paste it into the row</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a new empty row</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete, Ctrl+Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>remove an empty row; Ctrl also removes a set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Editor (object sets)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F1, F2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the &quot;Tile&quot; and &quot;Obj&quot; modes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F3 or F7, F4 or F8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch &quot;MFR&quot;, &quot;MBK&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>repaint the composition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl + click</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>removes everything the set holds at the cell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F1 (not in the Tile palette or the Editor)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>this window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tile: click a set to paint big tiles with Area and Fill; F1 flags the set with #</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tile Detail: click a picture to put it with Block (Alt clears, Ctrl-drag repeats)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Small Tile: click a set to paint small tiles with Area; Ctrl-drag paints along the path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Objects: click a picture, then left-click the map to put it; Alt-click removes, Ctrl flips the front mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object Set: click a set, then left-click the map to stamp it; Enter edits, Ctrl+Insert copies, Shift+Insert pastes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 mode (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tool bar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
