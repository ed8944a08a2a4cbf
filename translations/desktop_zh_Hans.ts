<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>The desktop's accessibility bus is on. Applications that were already open must be restarted before Veltora Pro can read their text.</source>
            <translation>桌面的辅助功能总线已开启。已经打开的应用需要重新启动，Veltora Pro 才能读取其中的文字。</translation>
        </message>
        <message>
            <source>The desktop's accessibility bus could not be turned on. Make sure the at-spi2-core package is installed and Veltora Pro runs inside your desktop session, then try again.</source>
            <translation>无法开启桌面的辅助功能总线。请确认已安装 at-spi2-core 软件包，并且 Veltora Pro 在你的桌面会话中运行，然后重试。</translation>
        </message>
        <message>
            <source>Veltora Pro cannot read other applications while the desktop's accessibility bus is off, so it does not see what you select or type there. Click "%1$@" below to turn it on; applications opened before that must be restarted before they can be read.</source>
            <translation>桌面的辅助功能总线关闭时，Veltora Pro 无法读取其他应用，因此看不到你在其中选择或输入的内容。请点击下方的“%1$@”将其开启；在此之前已打开的应用需要重新启动后才能被读取。</translation>
        </message>
        <message>
            <source>Install the apertium package</source>
            <translation>请安装 apertium 软件包</translation>
        </message>
        <message>
            <source>Install %1$@</source>
            <translation>请安装 %1$@</translation>
        </message>
        <message>
            <source>Offline translator</source>
            <translation>离线翻译程序</translation>
        </message>
        <message>
            <source>Install an offline translator</source>
            <translation>请安装离线翻译程序</translation>
        </message>
        <message>
            <source>Install its language data</source>
            <translation>请安装其语言数据</translation>
        </message>
        <message>
            <source>The offline language data for %1$@ → %2$@ is not installed. %3$@, or choose a configured DeepL / LLM backend.</source>
            <translation>%1$@ → %2$@ 的离线语言数据尚未安装。%3$@，或选择已配置的 DeepL / LLM 后端。</translation>
        </message>
        <message>
            <source>The offline translator is not installed. %1$@, or choose a configured DeepL / LLM backend.</source>
            <translation>离线翻译程序尚未安装。%1$@，或选择已配置的 DeepL / LLM 后端。</translation>
        </message>
        <message>
            <source>%1$@ does not support %2$@ → %3$@. Please use the DeepL or LLM backend instead.</source>
            <translation>%1$@ 不支持 %2$@ → %3$@。请改用 DeepL 或 LLM 后端。</translation>
        </message>
        <message>
            <source>%1$@ (offline / free)</source>
            <translation>%1$@（离线 / 免费）</translation>
        </message>
        <message>
            <source>Supported, but the offline language data is not installed yet. %1$@.</source>
            <translation>支持，但尚未安装离线语言数据。%1$@。</translation>
        </message>
        <message>
            <source>The accessibility bus is on. Applications that were already open and still show nothing must be restarted to be read.</source>
            <translation>辅助功能总线已开启。已经打开的应用如果仍然读取不到，需要重新启动后才能被读取。</translation>
        </message>
        <message>
            <source>The accessibility bus is on. Applications that were already open and are not on it yet must be restarted to be read: %1$@.</source>
            <translation>辅助功能总线已开启。已经打开但尚未接入总线的应用需要重新启动后才能被读取：%1$@。</translation>
        </message>
        <message>
            <source>, </source>
            <translation>、</translation>
        </message>
    </context>
</TS>
