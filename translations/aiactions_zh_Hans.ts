<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Natural</source>
            <translation>自然</translation>
        </message>
        <message>
            <source>Professional</source>
            <translation>专业</translation>
        </message>
        <message>
            <source>Friendly</source>
            <translation>友好</translation>
        </message>
        <message>
            <source>Concise</source>
            <translation>简洁</translation>
        </message>
        <message>
            <source>Polite</source>
            <translation>礼貌</translation>
        </message>
        <message>
            <source>Japanese business</source>
            <translation>日式商务</translation>
        </message>
        <message>
            <source>Customer support</source>
            <translation>客服</translation>
        </message>
        <message>
            <source>Summary return cannot be parsed</source>
            <translation>无法解析摘要结果</translation>
        </message>
        <message>
            <source>Explanation returns cannot be parsed</source>
            <translation>无法解析解释结果</translation>
        </message>
        <message>
            <source>AI returns cannot be parsed</source>
            <translation>无法解析 AI 返回的结果</translation>
        </message>
        <message>
            <source>Only the local mode is turned on; continuous questioning and picture understanding need to turn off this mode and use the configured model.</source>
            <translation>已开启仅本地模式；继续追问和图片理解需要关闭此模式并使用已配置的模型。</translation>
        </message>
        <message>
            <source>Continuous questioning returns that it cannot be parsed.</source>
            <translation>无法解析追问的回答。</translation>
        </message>
        <message>
            <source>Only local mode is turned on; AI dialogue and picture understanding need to turn off this mode to use the configured model.</source>
            <translation>已开启仅本地模式；AI 对话和图片理解需要关闭此模式才能使用已配置的模型。</translation>
        </message>
        <message>
            <source>AI dialogue returns cannot be parsed</source>
            <translation>无法解析 AI 对话的回答</translation>
        </message>
        <message>
            <source>Meeting minutes require a configured AI model.</source>
            <translation>生成会议纪要需要已配置的 AI 模型。</translation>
        </message>
        <message>
            <source>Writing mode returns Unable to parse</source>
            <translation>无法解析写作模式的结果</translation>
        </message>
        <message>
            <source>Capability test returns cannot be parsed</source>
            <translation>无法解析能力测试的返回结果</translation>
        </message>
        <message>
            <source>The model did not correctly recognize the test image. Return: %1$@</source>
            <translation>模型未能正确识别测试图片。返回：%1$@</translation>
        </message>
        <message>
            <source>The interface did not return valid JSON. Return: %1$@</source>
            <translation>接口未返回有效的 JSON。返回：%1$@</translation>
        </message>
        <message>
            <source>The interface does not confirm the shutdown inference parameter. Return: %1$@</source>
            <translation>接口未确认关闭推理（思考）的参数。返回：%1$@</translation>
        </message>
        <message>
            <source>Base URL is invalid</source>
            <translation>Base URL 无效</translation>
        </message>
        <message>
            <source>The model is connected, but the underlying text instructions are not completed. Return: %1$@</source>
            <translation>已连接到模型，但它没有完成基础文本指令。返回：%1$@</translation>
        </message>
    </context>
</TS>
